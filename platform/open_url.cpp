/*
 * Screens an address by scheme and characters, then hands it to SDL_OpenURL, where 0 means
 * success. Nothing reaches SDL unless the screen passes.
 */
#include "platform/open_url.h"

#include <SDL.h>

#include <string_view>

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

bool plain_https_url(const std::string& url) {
  if (url.size() <= 8 || url.rfind("https://", 0) != 0) return false;
  return url.find_first_of(std::string_view(" \t\r\n\"'<>\\")) == std::string::npos;
}

bool open_https_url(const std::string& url) { return plain_https_url(url) && SDL_OpenURL(url.c_str()) == 0; }

bool open_file_url(const std::string& url, std::string& error) {
  error.clear();
  if (!plain_file_url(url)) {
    error = "not a plain file:// URL";
    return false;
  }
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  const char* why = SDL_GetError();
  // Falls back to a fixed text so that error is never empty after a failure.
  error = why != nullptr && *why != '\0' ? why : "SDL_OpenURL failed (no error text)";
  return false;
}

}  // namespace vyr::platform
