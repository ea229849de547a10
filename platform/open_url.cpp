#include "platform/open_url.h"

#include <SDL.h>

namespace vyr::platform {

namespace {

bool plain_file_url(const std::string& url) {
  if (url.size() <= 8 || url.rfind("file://", 0) != 0) return false;
  for (const char ch : url) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127 || c == ' ' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\') return false;
  }
  return true;
}

}  // namespace

bool open_file_url(const std::string& url, std::string& error) {
  error.clear();
  if (!plain_file_url(url)) {
    error = "not a plain file:// URL";
    return false;
  }
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  const char* why = SDL_GetError();
  error = why != nullptr && *why != '\0' ? why : "SDL_OpenURL failed (no error text)";
  return false;
}

}  // namespace vyr::platform
