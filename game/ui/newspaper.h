#pragma once
// The week's newspaper: its six sections composed from the world's weekly
// lists and the news digest, cut into pages that fit the printed column,
// and the full-screen paper with its masthead, front page, section pages,
// tabs and page arrows. The reader's input belongs to the book; the paper
// only composes and draws.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/art/sprite.h"
#include "game/ui/portraits.h"

namespace vyr::core {
class World;
struct NewsDigest;
struct NewsStory;
}  // namespace vyr::core
namespace vyr::present {
struct Font;
struct Framebuffer;
}  // namespace vyr::present

namespace vyr::game {
struct AppAssets;
struct AppRefs;
}  // namespace vyr::game

namespace vyr::game::ui {

class WorldFacts;

inline constexpr int kNewsSectionCount = 6;
// The printed column: its height and width in design units at scale 1.
inline constexpr int kNewsPageHeight = 300;
inline constexpr int kNewsColumnWidth = 402;
// Without the text font a section is one page of every paragraph.
inline constexpr int kNewsUnmeasuredPageHeight = 1048576;
inline constexpr std::uint32_t kNewsClearColour = 0xFF080A0Cu;

using NewsParagraphs = std::vector<std::string>;
using NewsPages = std::vector<NewsParagraphs>;

// The title of section 1..6 (others wrap round).
const char* news_section_title(int section);
// The name of paper 0..3.
const char* news_paper_name(int paper);

// The text cut at every single blank into words and set into lines no
// wider than width at the scale; a word wider than the line stands alone.
std::vector<std::string> wrap_text(const present::Font& font, std::string_view text, int width, float scale);

// The headline cut word by word from its end until it fits the width (a
// single word stays whole).
std::string fit_headline(const present::Font& font, std::string headline, int width, float scale);
// The sub-headline's lines as the front page prints them: at most two, the
// second cut to fit with ".." when more follow.
std::vector<std::string> sub_headline_lines(const std::vector<std::string>& wrapped, const present::Font& font,
                                            int width, float scale);

struct FrontPageView {
  std::string headline;
  std::string subline;
  std::uint32_t portrait_key = 0;  // 0 none
  std::vector<std::uint32_t> portrait_keys;  // the row of faces, 0 for a missing person
};

struct Masthead {
  int paper = 0;    // 0 Post, 1 Times, 2 Herald, 3 Tribune
  int variant = 0;  // the ornament under the name
};

class Newspaper {
 public:
  Newspaper(const AppRefs& refs, const WorldFacts& facts);

  NewsParagraphs compose_section(int section, const core::NewsDigest& digest) const;
  NewsPages section_pages(int section, const core::NewsDigest& digest) const;
  static NewsPages paginate(const NewsParagraphs& paragraphs,
                            const std::function<std::int64_t(const NewsParagraphs&)>& measure,
                            std::int64_t page_height);

  // The whole screen: section 0 the front page, 1..6 a section at the page
  // asked for (clamped to the section's pages).
  void draw(present::Framebuffer& frame, int section, const core::NewsDigest& digest, int page);
  FrontPageView front_page_view(const core::NewsStory& story) const;
  // The portrait of a key (a person's serial + 1, or a picture's name key)
  // from the 800 heads in the large layout, else the 640 heads.
  const assets::Sprite* portrait(std::uint32_t key, bool large);
  Masthead masthead() const;

 private:
  const present::Font* leader_font() const;

  const AppAssets* assets_ = nullptr;
  core::World& world_;
  PortraitCache portraits_;
};

}  // namespace vyr::game::ui
