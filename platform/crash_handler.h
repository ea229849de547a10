#pragma once
// Last words of a crashing process: a signal handler for the fatal signals
// that writes a short crash note (signal, faulting address, backtrace) to a
// fixed file in the user's temporary folder and then one line to standard
// error, "[crash] unhandled exception 0x%08lX - dump: %s", with the signal
// number as the code. The file is opened without following a link and kept
// readable by its owner only; a temporary folder whose path is longer than
// 227 characters, or a file that cannot be opened safely, gives no note and
// no line. The signal's default action (ending the process) follows.
#include <string_view>

namespace vyr::platform {

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS
// and SIGTRAP; the note goes to <temporary folder>/<file_name>, the folder
// being read now. Stays installed for the life of the process.
void install_crash_handler(std::string_view file_name);

}  // namespace vyr::platform
