/*
 * Gives the interface its money strings and racket names by forwarding to the core news helpers.
 */
#include "present/text/money.h"

#include "core/news/business_types.h"
#include "core/news/news_text.h"

namespace vyr::game {

std::string format_money(std::int64_t amount) { return core::format_dollars(amount); }

const char* racket_name(int kind) {
  const char* name = core::premises_kind_name(kind);
  return name != nullptr ? name : "Business";
}

}  // namespace vyr::game
