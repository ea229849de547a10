/*
 * Builds the wanted rows afresh on each draw and keeps nothing between frames. The overload that
 * takes a part forwards only the page pass; the other checks the context and the open tab, takes
 * the living members of the list, cuts them to the row limit and puts a plate with up to three
 * lines of name for each man. Both work from the world and UiState reached through the shared
 * context.
 */
#include "game/ui/book/most_wanted_page.h"

#include <string>

#include "core/law/most_wanted.h"
#include "core/world/world.h"

namespace vyr::game::ui::book {

namespace {

constexpr int kRowFrame = 4;
constexpr int kRowX = 387;
constexpr int kRowY = 49;
constexpr int kRowPitch = 69;
constexpr int kNameX = 460;
constexpr int kLine1Y = 58;
constexpr int kLine2Y = 73;
constexpr int kLine3Y = 89;
constexpr std::size_t kOtherColour = 3;

}  // namespace

void MostWantedPage::draw(const PageDraw& draw, DrawPart part, float /*px*/, float /*py*/) const {
  if (part == DrawPart::kPage) this->draw(draw);
}

void MostWantedPage::draw(const PageDraw& draw) const {
  if (ctx == nullptr || ctx->ui == nullptr || ctx->app == nullptr || ctx->app->world == nullptr) return;
  if (ctx->ui->lawyer_action != 0) return;
  const core::World& world = *ctx->app->world;
  const std::vector<std::uint32_t> listed = core::MostWantedList::alive_members(world.most_wanted, world.entities);
  const assets::SpriteBank* plate = interface_bank(draw.assets.ui_640, "LieutenantsRightScreen1.spr");
  const int rows = std::min(static_cast<int>(listed.size()), kWantedRows);
  for (int d = 0; d < rows; ++d) {
    const std::uint64_t index = core::entity_index(listed[static_cast<std::size_t>(d)]);
    const core::Entity& man = world.entities.entities[index];
    // Plate and text shift together: the third row, d = 2, moves down 138, so its plate is at y
    // 187 and its first name line at 196.
    const int dy = kRowPitch * d;
    draw.sprite(plate, kRowFrame, draw.space.screen_x(kRowX), draw.space.screen_y(kRowY + dy), false);

    std::string first, nick, last;
    const std::string team = WorldFacts::team_name(world, index);
    if (!team.empty()) {
      // Splits at the first blank only, so "A B C" gives "A" and "B C"; without a blank the whole
      // name is the first line. The middle line stays bare for a team.
      const std::size_t blank = team.find(' ');
      first = team.substr(0, blank);
      if (blank != std::string::npos) last = team.substr(blank + 1);
    } else if (ctx->facts != nullptr && ctx->facts->person_full_name(index, first, nick, last)) {
      if (!nick.empty()) nick = "`" + nick + "'";
    }
    // The range test comes first, so gang_slot is asked only about gangs 0 to 3; a man of any
    // other gang gets the palette colour.
    const std::uint32_t ink = man.gang >= 0 && man.gang <= 3
                                  ? kWantedGangColours[WorldFacts::gang_slot(world, man.gang)]
                                  : draw.assets.palette.colours[kOtherColour];
    if (!first.empty()) draw.text_at(kNameX, kLine1Y + dy, first, ink);
    if (!nick.empty()) draw.text_at(kNameX, kLine2Y + dy, nick, ink);
    if (!last.empty()) draw.text_at(kNameX, kLine3Y + dy, last, ink);
  }
}

}  // namespace vyr::game::ui::book
