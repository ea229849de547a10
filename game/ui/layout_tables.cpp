/*
 * Holds interface positions, sizes and labels in writable arrays and lets a text of "name =
 * values" lines overwrite them at run time. apply_layout_file reads the bytes and hands them to
 * apply_layout_text, which cuts them into lines. For each line apply_line looks up the table by
 * name, splits and checks the values, and calls LayoutTable::store. The registry in layout_tables
 * ties a name to its live array, so later reads of the array see the new values. Replacement
 * labels are kept in one shared string list. A bad line is reported and skipped, and the lines
 * after it still apply.
 */
#include "game/ui/layout_tables.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/file_read.h"

namespace vyr::game::ui {

// These arrays are not const because store writes into them through an untyped pointer. Code that
// copied a value before an override keeps the old one.
std::int32_t kTabStripLX[1] = {42};
std::int32_t kTabStripRX[1] = {327};
std::int32_t kTabPitch[1] = {68};
// A rectangle is x, y, width, height, and an override gives its numbers in that order. This one
// spans x 598 to 640, since 598 + 42 = 640, and y 0 to 45.
LayoutRect kCurlTopHit[1] = {{598, 0, 42, 45}};
LayoutRect kCurlBotHit[1] = {{599, 427, 41, 53}};
LayoutRect kNewsFoldHit[1] = {{600, 427, 40, 53}};
LayoutRect kHelpPadHit[1] = {{608, 2, 30, 30}};
// The three corners are the same numbers as in kBmItemX, kBmItemY and the first points of
// kBBmItem. Nothing links these tables, so an override that moves one leaves the others where they
// were.
LayoutRect kBmHit[3] = {{263, 337, 28, 28}, {264, 370, 28, 28}, {264, 402, 28, 28}};
LayoutRect kTogOrdersHit[1] = {{243, 44, 29, 29}};
LayoutRect kTogReportsHit[1] = {{268, 44, 29, 28}};
// A point pair holds two positions, (x6, y6) and then (x8, y8): here (578, 40) and (718, 48). Its
// fields are written as 16-bit values, unlike those of a rectangle.
LayoutPointPair kBLedgerClose[1] = {{578, 40, 718, 48}};
LayoutRect kVerbBandHit[1] = {{324, 41, 60, 415}};
// Even steps of 29, from 11 to 11 + 12 * 29 = 359. The rows are stored singly, so an override has
// to list all 13 but may space them unevenly.
std::int32_t kMapStripY[13] = {11, 40, 69, 98, 127, 156, 185, 214, 243, 272, 301, 330, 359};
std::int32_t kNewsTabX[7] = {55, 127, 200, 274, 347, 420, 497};
std::int32_t kBizBtnX[3] = {70, 96, 122};
std::int32_t kBmBaseX[1] = {256};
std::int32_t kBmBaseY[1] = {287};
std::int32_t kBmItemX[3] = {263, 264, 264};
std::int32_t kBmItemY[3] = {337, 370, 402};
std::int32_t kSpineX[1] = {257};
std::int32_t kSpineY[1] = {285};
// The card's x and y tables from here on repeat the first points of their kBCard counterparts,
// such as 45 and 38 in kBCardPlate. The two sets are stored apart and change apart.
std::int32_t kCardPlateX[1] = {45};
std::int32_t kCardPlateY[1] = {38};
std::int32_t kCardSlipX[1] = {37};
std::int32_t kCardSlipY[1] = {58};
std::int32_t kCardPortX[1] = {47};
std::int32_t kCardPortY[1] = {62};
std::int32_t kCardPortS[1] = {64};
std::int32_t kCardDialX[1] = {216};
std::int32_t kCardDialY[1] = {65};
std::int32_t kCardBannerX[1] = {62};
std::int32_t kCardBannerY[1] = {46};
std::int32_t kCardNameX[1] = {120};
std::int32_t kCardNameY[3] = {63, 78, 93};
std::int32_t kCardDigitX[3] = {139, 179, 218};
std::int32_t kCardDigitY[1] = {111};
std::int32_t kCardMoneyPlateX[1] = {204};
std::int32_t kCardMoneyPlateY[1] = {129};
std::int32_t kCardPayX[1] = {208};
std::int32_t kCardPayY[1] = {132};
std::int32_t kCardDemandY[1] = {146};
LayoutPointPair kBSpine[1] = {{257, 285, 323, 355}};
LayoutPointPair kBBmBase[1] = {{256, 287, 326, 409}};
LayoutPointPair kBBmItem[3] = {{263, 337, 328, 419}, {264, 370, 328, 460}, {264, 402, 328, 501}};
LayoutPointPair kBCurlTop[1] = {{598, 0, 748, 0}};
LayoutPointPair kBCurlBot[1] = {{599, 427, 747, 555}};
LayoutPointPair kBRosterBase[1] = {{11, 41, 11, 48}};
// This list steps evenly by 52. The one after it steps by 64, then 66, then 65 for the rest, so
// its rows can't be replaced by a start and a single pitch.
std::int16_t kRosterItemY6[8] = {47, 99, 151, 203, 255, 307, 359, 411};
std::int16_t kRosterItemY8[8] = {52, 116, 182, 247, 312, 377, 442, 507};
std::int16_t kRosterItemX6[1] = {16};
std::int16_t kRosterItemX8[1] = {13};
LayoutPointPair kBRosterBadge[1] = {{17, 64, 22, 82}};
LayoutPointPair kBCardPlate[1] = {{45, 38, 56, 48}};
LayoutPointPair kBCardSlip[1] = {{37, 58, 43, 69}};
LayoutPointPair kBCardPort[1] = {{47, 62, 59, 73}};
LayoutPointPair kBCardDial[1] = {{216, 65, 268, 82}};
LayoutPointPair kBCardBanner[1] = {{62, 46, 95, 50}};
LayoutPointPair kBCardName[3] = {{120, 63, 146, 78}, {120, 78, 146, 96}, {120, 93, 146, 114}};
LayoutPointPair kBCardDigit[3] = {{139, 111, 173, 143}, {179, 111, 223, 143}, {218, 111, 272, 143}};
LayoutPointPair kBCardMoneyPlate[1] = {{204, 129, 252, 163}};
LayoutPointPair kBCardPay[1] = {{208, 132, 258, 163}};
LayoutPointPair kBCardDemand[1] = {{208, 146, 258, 179}};
LayoutPointPair kBCaptivity[1] = {{48, 179, 59, 214}};
// Five entries in a row: x6 grows by 31 and x8 by 39, while y6 stays 132 and y8 stays 165.
// Overriding the table takes all 20 numbers.
LayoutPointPair kBCardBtn[5] = {{54, 132, 62, 165}, {85, 132, 101, 165}, {116, 132, 140, 165}, {147, 132, 179, 165}, {178, 132, 218, 165}};
LayoutPointPair kBTogOrders[1] = {{243, 44, 306, 49}};
LayoutPointPair kBTogReports[1] = {{268, 44, 337, 50}};
LayoutPointPair kBSquadPlate[1] = {{38, 265, 44, 340}};
LayoutPointPair kBSquadRow0[1] = {{70, 282, 88, 359}};
std::int16_t kSquadRowPitch6[1] = {13};
std::int16_t kSquadRowPitch8[1] = {16};
LayoutPointPair kBDetailPlate[1] = {{46, 165, 56, 212}};
LayoutPointPair kBWatermark[1] = {{49, 412, 58, 525}};
LayoutPointPair kBOrdBackdrop[1] = {{45, 218, 48, 272}};
LayoutPointPair kBOrdListPlate[1] = {{173, 218, 208, 272}};
LayoutPointPair kBOrdTray[1] = {{285, 326, 355, 495}};
std::int16_t kOrdTrayItemX6[1] = {285};
std::int16_t kOrdTrayItemX8[1] = {357};
std::int16_t kOrdTrayItemY6[2] = {330, 404};
std::int16_t kOrdTrayItemY8[2] = {504, 549};
LayoutPointPair kBCatCol[1] = {{243, 44, 307, 51}};
// The same four numbers open kRepItemY8, which carries on in steps of 43 up to 317. A change here
// does not reach that table.
std::int16_t kCatItemY8[4] = {102, 145, 188, 231};
std::int16_t kCatItemX8[1] = {20};
std::int16_t kRepItemY6[6] = {82, 117, 151, 185, 219, 253};
std::int16_t kRepItemY8[6] = {102, 145, 188, 231, 274, 317};
LayoutPointPair kBVerbStrip[1] = {{324, 43, 410, 51}};
std::int16_t kVerbItemX6[1] = {26};
std::int16_t kVerbItemX8[1] = {27};
std::int16_t kVerbItemY06[1] = {6};
std::int16_t kVerbItemY08[1] = {9};
std::int16_t kVerbPitch6[1] = {34};
std::int16_t kVerbPitch8[1] = {43};
LayoutPointPair kBGraphPlate[1] = {{47, 39, 54, 47}};
LayoutPointPair kBGraphIcon0[1] = {{129, 385, 159, 481}};
std::int16_t kGraphIconPitch6[1] = {35};
std::int16_t kGraphIconPitch8[1] = {44};
LayoutPointPair kBGraphView0[1] = {{378, 385, 472, 481}};
LayoutPointPair kBHireRow0[1] = {{387, 49, 480, 59}};
std::int16_t kHireRowPitch6[1] = {69};
std::int16_t kHireRowPitch8[1] = {86};
LayoutPointPair kBHirePortrait[1] = {{382, 39, 479, 51}};
LayoutPointPair kBSavePlate[1] = {{44, 39, 55, 48}};
LayoutPointPair kBSaveTag[1] = {{501, 43, 655, 61}};
LayoutPointPair kBLoadTag[1] = {{501, 222, 655, 287}};
LayoutPointPair kBSaveSlot0[1] = {{139, 90, 187, 129}};
std::int16_t kSaveSlotPitch6[1] = {22};
std::int16_t kSaveSlotPitch8[1] = {26};
LayoutPointPair kBSaveDate0[1] = {{277, 90, 346, 129}};
std::int16_t kSaveSlotW[1] = {145};
std::int16_t kSaveDateW[1] = {60};
std::int16_t kSaveSlotH6[1] = {16};
std::int16_t kSaveSlotH8[1] = {21};
LayoutPointPair kBOptSlotBg[1] = {{75, 49, 112, 74}};
LayoutPointPair kBOptAccept[1] = {{345, 210, 432, 257}};
LayoutPointPair kBOptReject[1] = {{405, 210, 492, 257}};
LayoutPointPair kBOptQuitBtn[1] = {{54, 403, 62, 513}};
LayoutPointPair kBOptVolBtn[1] = {{221, 403, 309, 513}};
LayoutPointPair kBOptCdBtn[1] = {{389, 403, 555, 513}};
LayoutPointPair kBOptObjBtn[1] = {{88, 76, 105, 96}};
LayoutPointPair kBOptQuitBg[1] = {{121, 76, 136, 105}};
LayoutPointPair kBOptRestart[1] = {{141, 96, 160, 127}};
LayoutPointPair kBOptNewCity[1] = {{141, 175, 160, 230}};
LayoutPointPair kBOptQuitGame[1] = {{141, 258, 160, 334}};
LayoutPointPair kBOptVolBg[1] = {{121, 76, 121, 76}};
LayoutPointPair kBOptSfxKnob[1] = {{129, 86, 131, 104}};
LayoutPointPair kBOptCdKnob[1] = {{158, 86, 164, 99}};
std::int16_t kOptKnobTravel6[1] = {215};
std::int16_t kOptKnobTravel8[1] = {243};
LayoutPointPair kBOptMuteSfx[1] = {{125, 333, 125, 393}};
LayoutPointPair kBOptMuteCd[1] = {{165, 333, 176, 393}};
LayoutPointPair kBOptTest[1] = {{126, 373, 129, 446}};
LayoutPointPair kBOptCdBg[1] = {{89, 164, 152, 172}};
LayoutPointPair kBOptRandom[1] = {{133, 275, 188, 311}};
LayoutPointPair kBOptCont[1] = {{205, 275, 281, 311}};
LayoutPointPair kBOptRepeat[1] = {{278, 275, 376, 311}};
LayoutPointPair kBOptGameAmb[1] = {{124, 169, 197, 176}};
LayoutPointPair kBOptIfaceAmb[1] = {{255, 169, 349, 176}};
LayoutPointPair kBOptTrack0[1] = {{105, 211, 175, 224}};
std::int16_t kOptTrackPitch6[1] = {13};
std::int16_t kOptTrackPitch8[1] = {21};
std::int16_t kOptTrackW6[1] = {217};
std::int16_t kOptTrackH6[1] = {16};
std::int16_t kOptTrackW8[1] = {256};
std::int16_t kOptTrackH8[1] = {21};
LayoutPointPair kBOptObjWin[1] = {{120, 140, 200, 200}};
std::int16_t kOptObjWinW[1] = {350};
std::int16_t kOptObjWinH[1] = {300};
LayoutPointPair kBMoneyPlate[1] = {{342, 344, 428, 430}};
LayoutPointPair kBMoneyBills[1] = {{357, 361, 445, 451}};
LayoutPointPair kBMoneyTally[1] = {{365, 404, 456, 506}};
LayoutPointPair kBMoneyCash[1] = {{365, 432, 457, 540}};
LayoutPointPair kBMoneyBtnL[1] = {{342, 403, 428, 504}};
LayoutPointPair kBMoneyBtnR[1] = {{450, 403, 565, 504}};
// The entries start out pointing at string literals, and store may later point them at strings in
// layout_string_store. Neither kind may be freed or written to through these tables.
const char* kStanceNames[5] = {"Alliance", "Peace", "Cease-Fire", "Aggression", "War"};
const char* kStanceChips[5] = {"ALLY", "PEACE", "CEASE", "AGGR", "WAR"};
const char* kPrisonActChips[4] = {"INT", "BEAT", "KILL", "FREE"};
const char* kPrisonActLines[4] = {"Interrogate", "Assault", "Kill", "Release"};
const char* kRepTabNames[6] = {"This Week's Orders", "Last Week's Orders", "Deaths and Desertion", "Other Gangs", "Prisoners", "Recruit"};
const char* kOpponentNames[4] = {"Passive", "Normal", "Aggressive", "Random"};

namespace {

// The array's own identifier becomes the name an override line must use, so renaming an array
// breaks existing overrides. The cast to void* drops the element type, so kind must match it: 0
// for 32-bit integers, 1 for 16-bit, 2 for rectangles, 3 for point pairs, 4 for text. The compiler
// does not check that match.
#define VYR_LAYOUT_TABLE(table, kind) LayoutTable{#table, kind, static_cast<void*>(table), std::size(table)}

// The override's white space; bytes from 0x80 up are never blank.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The result is a view into the caller's text, so it lives only as long as that text. Blank input
// gives an empty view.
std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The line up to a "#" outside quotes; inside quotes a backslash hides
// the next character.
std::string_view strip_comment(std::string_view line) {
  // The line kStanceChips = "A#1" # note keeps the first # because it is inside quotes and is cut
  // at the second. A quote that is never closed keeps the rest of the line, and the value splitter
  // then refuses it.
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted && c == '\\') {
      // Skips the hidden character too, so that \" does not count as the closing quote.
      ++i;
    } else if (!quoted && c == '#') {
      return line.substr(0, i);
    }
  }
  return line;
}

// A quoted token's text: quotes dropped, each escaping backslash removed.
std::string unquote(std::string_view token) {
  // The length test keeps size() - 2 from wrapping round on a token too short to hold two quotes.
  const std::string_view inner = token.size() >= 2 ? token.substr(1, token.size() - 2) : std::string_view();
  std::string text;
  text.reserve(inner.size());
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '\\' && i + 1 < inner.size()) ++i;
    text += inner[i];
  }
  return text;
}

// Decides whether one token suits the table's kind without writing anything, so that apply_line
// can test a whole line before it stores any of it.
bool token_fits(const LayoutTable& table, const std::string& token) {
  if (table.kind == kLayoutText) return !token.empty() && token.front() == '"';
  if (!token.empty() && token.front() == '"') return false;
  std::int32_t value = 0;
  if (!parse_layout_int(token, value)) return false;
  // Both kinds are narrowed to 16 bits by store. Without this range check 40000 would end up as
  // -25536.
  if (table.kind == kLayoutShort || table.kind == kLayoutPointPair) return value >= -32768 && value <= 32767;
  return true;
}

// The checks of one line after its comment and blanks are gone; an empty
// string when it was applied, else the reason.
std::string apply_line(std::string_view line, std::int32_t& applied) {
  // The first '=' ends the name, so a quoted label may contain further ones.
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return "no '='";
  const std::string name(trim(line.substr(0, eq)));
  const LayoutTable* table = find_layout_table(name);
  if (table == nullptr) return "unknown table '" + name + "'";
  std::vector<std::string> tokens;
  if (!split_layout_values(line.substr(eq + 1), tokens)) return "bad value for '" + name + "'";
  // Partial overrides are refused: three numbers for kBCurlTop give "'kBCurlTop' takes 4 values,
  // got 3", and nothing after the '=' counts as 0 values.
  if (tokens.size() != table->value_count()) {
    return "'" + name + "' takes " + std::to_string(table->value_count()) + " values, got " +
           std::to_string(tokens.size());
  }
  // All tokens are checked before the first is stored, so a line takes effect whole or not at all.
  for (const std::string& token : tokens) {
    if (!token_fits(*table, token)) return "bad value for '" + name + "'";
  }
  table->store(tokens);
  // Counts lines applied, not values; a second line for the same table counts again and its values
  // win.
  ++applied;
  return {};
}

}  // namespace

std::size_t LayoutTable::value_count() const {
  // Rectangles and point pairs take four numbers an entry, so the three entries of kBmHit need 12
  // values.
  return kind == kLayoutRect || kind == kLayoutPointPair ? count * 4 : count;
}

void LayoutTable::store(const std::vector<std::string>& tokens) const {
  // Guards the indexing below for callers that have not checked the count themselves; a wrong
  // count changes nothing.
  if (tokens.size() != value_count()) return;
  if (kind == kLayoutText) {
    auto* entries = static_cast<const char**>(storage);
    for (std::size_t i = 0; i < count; ++i) {
      std::string text = unquote(tokens[i]);
      // An unchanged label keeps its pointer, so applying the same text again does not grow the
      // string list.
      if (entries[i] != nullptr && text == entries[i]) continue;
      std::list<std::string>& kept = layout_string_store();
      kept.push_back(std::move(text));
      // The pointer is taken from the string in the list, after the move: a short string may hold
      // its characters inside the object, so a pointer into the local one would dangle.
      entries[i] = kept.back().c_str();
    }
    return;
  }
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    std::int32_t value = 0;
    // A value that doesn't parse leaves its old number in place. Lines that come through
    // apply_line have already passed this test.
    if (!parse_layout_int(tokens[i], value)) continue;
    switch (kind) {
      case kLayoutInt:
        static_cast<std::int32_t*>(storage)[i] = value;
        break;
      case kLayoutShort:
        static_cast<std::int16_t*>(storage)[i] = static_cast<std::int16_t>(value);
        break;
      case kLayoutRect: {
        // Every four tokens fill one entry: token 6 of kBmHit goes to entry 6 / 4 = 1 and field 6
        // % 4 = 2, its width.
        LayoutRect& r = static_cast<LayoutRect*>(storage)[i / 4];
        std::int32_t* fields[] = {&r.x, &r.y, &r.w, &r.h};
        *fields[i % 4] = value;
        break;
      }
      case kLayoutPointPair: {
        LayoutPointPair& p = static_cast<LayoutPointPair*>(storage)[i / 4];
        std::int16_t* fields[] = {&p.x6, &p.y6, &p.x8, &p.y8};
        *fields[i % 4] = static_cast<std::int16_t>(value);
        break;
      }
      default:
        return;
    }
  }
}

const std::vector<LayoutTable>& layout_tables() {
  // Built on the first call and kept until the program ends, so pointers to its elements stay
  // valid. An array has to be listed here, with the right kind, before an override can reach it.
  static const std::vector<LayoutTable> tables = {
      VYR_LAYOUT_TABLE(kTabStripLX, 0),
      VYR_LAYOUT_TABLE(kTabStripRX, 0),
      VYR_LAYOUT_TABLE(kTabPitch, 0),
      VYR_LAYOUT_TABLE(kCurlTopHit, 2),
      VYR_LAYOUT_TABLE(kCurlBotHit, 2),
      VYR_LAYOUT_TABLE(kNewsFoldHit, 2),
      VYR_LAYOUT_TABLE(kHelpPadHit, 2),
      VYR_LAYOUT_TABLE(kBmHit, 2),
      VYR_LAYOUT_TABLE(kTogOrdersHit, 2),
      VYR_LAYOUT_TABLE(kTogReportsHit, 2),
      VYR_LAYOUT_TABLE(kBLedgerClose, 3),
      VYR_LAYOUT_TABLE(kVerbBandHit, 2),
      VYR_LAYOUT_TABLE(kMapStripY, 0),
      VYR_LAYOUT_TABLE(kNewsTabX, 0),
      VYR_LAYOUT_TABLE(kBizBtnX, 0),
      VYR_LAYOUT_TABLE(kBmBaseX, 0),
      VYR_LAYOUT_TABLE(kBmBaseY, 0),
      VYR_LAYOUT_TABLE(kBmItemX, 0),
      VYR_LAYOUT_TABLE(kBmItemY, 0),
      VYR_LAYOUT_TABLE(kSpineX, 0),
      VYR_LAYOUT_TABLE(kSpineY, 0),
      VYR_LAYOUT_TABLE(kCardPlateX, 0),
      VYR_LAYOUT_TABLE(kCardPlateY, 0),
      VYR_LAYOUT_TABLE(kCardSlipX, 0),
      VYR_LAYOUT_TABLE(kCardSlipY, 0),
      VYR_LAYOUT_TABLE(kCardPortX, 0),
      VYR_LAYOUT_TABLE(kCardPortY, 0),
      VYR_LAYOUT_TABLE(kCardPortS, 0),
      VYR_LAYOUT_TABLE(kCardDialX, 0),
      VYR_LAYOUT_TABLE(kCardDialY, 0),
      VYR_LAYOUT_TABLE(kCardBannerX, 0),
      VYR_LAYOUT_TABLE(kCardBannerY, 0),
      VYR_LAYOUT_TABLE(kCardNameX, 0),
      VYR_LAYOUT_TABLE(kCardNameY, 0),
      VYR_LAYOUT_TABLE(kCardDigitX, 0),
      VYR_LAYOUT_TABLE(kCardDigitY, 0),
      VYR_LAYOUT_TABLE(kCardMoneyPlateX, 0),
      VYR_LAYOUT_TABLE(kCardMoneyPlateY, 0),
      VYR_LAYOUT_TABLE(kCardPayX, 0),
      VYR_LAYOUT_TABLE(kCardPayY, 0),
      VYR_LAYOUT_TABLE(kCardDemandY, 0),
      VYR_LAYOUT_TABLE(kBSpine, 3),
      VYR_LAYOUT_TABLE(kBBmBase, 3),
      VYR_LAYOUT_TABLE(kBBmItem, 3),
      VYR_LAYOUT_TABLE(kBCurlTop, 3),
      VYR_LAYOUT_TABLE(kBCurlBot, 3),
      VYR_LAYOUT_TABLE(kBRosterBase, 3),
      VYR_LAYOUT_TABLE(kRosterItemY6, 1),
      VYR_LAYOUT_TABLE(kRosterItemY8, 1),
      VYR_LAYOUT_TABLE(kRosterItemX6, 1),
      VYR_LAYOUT_TABLE(kRosterItemX8, 1),
      VYR_LAYOUT_TABLE(kBRosterBadge, 3),
      VYR_LAYOUT_TABLE(kBCardPlate, 3),
      VYR_LAYOUT_TABLE(kBCardSlip, 3),
      VYR_LAYOUT_TABLE(kBCardPort, 3),
      VYR_LAYOUT_TABLE(kBCardDial, 3),
      VYR_LAYOUT_TABLE(kBCardBanner, 3),
      VYR_LAYOUT_TABLE(kBCardName, 3),
      VYR_LAYOUT_TABLE(kBCardDigit, 3),
      VYR_LAYOUT_TABLE(kBCardMoneyPlate, 3),
      VYR_LAYOUT_TABLE(kBCardPay, 3),
      VYR_LAYOUT_TABLE(kBCardDemand, 3),
      VYR_LAYOUT_TABLE(kBCaptivity, 3),
      VYR_LAYOUT_TABLE(kBCardBtn, 3),
      VYR_LAYOUT_TABLE(kBTogOrders, 3),
      VYR_LAYOUT_TABLE(kBTogReports, 3),
      VYR_LAYOUT_TABLE(kBSquadPlate, 3),
      VYR_LAYOUT_TABLE(kBSquadRow0, 3),
      VYR_LAYOUT_TABLE(kSquadRowPitch6, 1),
      VYR_LAYOUT_TABLE(kSquadRowPitch8, 1),
      VYR_LAYOUT_TABLE(kBDetailPlate, 3),
      VYR_LAYOUT_TABLE(kBWatermark, 3),
      VYR_LAYOUT_TABLE(kBOrdBackdrop, 3),
      VYR_LAYOUT_TABLE(kBOrdListPlate, 3),
      VYR_LAYOUT_TABLE(kBOrdTray, 3),
      VYR_LAYOUT_TABLE(kOrdTrayItemX6, 1),
      VYR_LAYOUT_TABLE(kOrdTrayItemX8, 1),
      VYR_LAYOUT_TABLE(kOrdTrayItemY6, 1),
      VYR_LAYOUT_TABLE(kOrdTrayItemY8, 1),
      VYR_LAYOUT_TABLE(kBCatCol, 3),
      VYR_LAYOUT_TABLE(kCatItemY8, 1),
      VYR_LAYOUT_TABLE(kCatItemX8, 1),
      VYR_LAYOUT_TABLE(kRepItemY6, 1),
      VYR_LAYOUT_TABLE(kRepItemY8, 1),
      VYR_LAYOUT_TABLE(kBVerbStrip, 3),
      VYR_LAYOUT_TABLE(kVerbItemX6, 1),
      VYR_LAYOUT_TABLE(kVerbItemX8, 1),
      VYR_LAYOUT_TABLE(kVerbItemY06, 1),
      VYR_LAYOUT_TABLE(kVerbItemY08, 1),
      VYR_LAYOUT_TABLE(kVerbPitch6, 1),
      VYR_LAYOUT_TABLE(kVerbPitch8, 1),
      VYR_LAYOUT_TABLE(kBGraphPlate, 3),
      VYR_LAYOUT_TABLE(kBGraphIcon0, 3),
      VYR_LAYOUT_TABLE(kGraphIconPitch6, 1),
      VYR_LAYOUT_TABLE(kGraphIconPitch8, 1),
      VYR_LAYOUT_TABLE(kBGraphView0, 3),
      VYR_LAYOUT_TABLE(kBHireRow0, 3),
      VYR_LAYOUT_TABLE(kHireRowPitch6, 1),
      VYR_LAYOUT_TABLE(kHireRowPitch8, 1),
      VYR_LAYOUT_TABLE(kBHirePortrait, 3),
      VYR_LAYOUT_TABLE(kBSavePlate, 3),
      VYR_LAYOUT_TABLE(kBSaveTag, 3),
      VYR_LAYOUT_TABLE(kBLoadTag, 3),
      VYR_LAYOUT_TABLE(kBSaveSlot0, 3),
      VYR_LAYOUT_TABLE(kSaveSlotPitch6, 1),
      VYR_LAYOUT_TABLE(kSaveSlotPitch8, 1),
      VYR_LAYOUT_TABLE(kBSaveDate0, 3),
      VYR_LAYOUT_TABLE(kSaveSlotW, 1),
      VYR_LAYOUT_TABLE(kSaveDateW, 1),
      VYR_LAYOUT_TABLE(kSaveSlotH6, 1),
      VYR_LAYOUT_TABLE(kSaveSlotH8, 1),
      VYR_LAYOUT_TABLE(kBOptSlotBg, 3),
      VYR_LAYOUT_TABLE(kBOptAccept, 3),
      VYR_LAYOUT_TABLE(kBOptReject, 3),
      VYR_LAYOUT_TABLE(kBOptQuitBtn, 3),
      VYR_LAYOUT_TABLE(kBOptVolBtn, 3),
      VYR_LAYOUT_TABLE(kBOptCdBtn, 3),
      VYR_LAYOUT_TABLE(kBOptObjBtn, 3),
      VYR_LAYOUT_TABLE(kBOptQuitBg, 3),
      VYR_LAYOUT_TABLE(kBOptRestart, 3),
      VYR_LAYOUT_TABLE(kBOptNewCity, 3),
      VYR_LAYOUT_TABLE(kBOptQuitGame, 3),
      VYR_LAYOUT_TABLE(kBOptVolBg, 3),
      VYR_LAYOUT_TABLE(kBOptSfxKnob, 3),
      VYR_LAYOUT_TABLE(kBOptCdKnob, 3),
      VYR_LAYOUT_TABLE(kOptKnobTravel6, 1),
      VYR_LAYOUT_TABLE(kOptKnobTravel8, 1),
      VYR_LAYOUT_TABLE(kBOptMuteSfx, 3),
      VYR_LAYOUT_TABLE(kBOptMuteCd, 3),
      VYR_LAYOUT_TABLE(kBOptTest, 3),
      VYR_LAYOUT_TABLE(kBOptCdBg, 3),
      VYR_LAYOUT_TABLE(kBOptRandom, 3),
      VYR_LAYOUT_TABLE(kBOptCont, 3),
      VYR_LAYOUT_TABLE(kBOptRepeat, 3),
      VYR_LAYOUT_TABLE(kBOptGameAmb, 3),
      VYR_LAYOUT_TABLE(kBOptIfaceAmb, 3),
      VYR_LAYOUT_TABLE(kBOptTrack0, 3),
      VYR_LAYOUT_TABLE(kOptTrackPitch6, 1),
      VYR_LAYOUT_TABLE(kOptTrackPitch8, 1),
      VYR_LAYOUT_TABLE(kOptTrackW6, 1),
      VYR_LAYOUT_TABLE(kOptTrackH6, 1),
      VYR_LAYOUT_TABLE(kOptTrackW8, 1),
      VYR_LAYOUT_TABLE(kOptTrackH8, 1),
      VYR_LAYOUT_TABLE(kBOptObjWin, 3),
      VYR_LAYOUT_TABLE(kOptObjWinW, 1),
      VYR_LAYOUT_TABLE(kOptObjWinH, 1),
      VYR_LAYOUT_TABLE(kBMoneyPlate, 3),
      VYR_LAYOUT_TABLE(kBMoneyBills, 3),
      VYR_LAYOUT_TABLE(kBMoneyTally, 3),
      VYR_LAYOUT_TABLE(kBMoneyCash, 3),
      VYR_LAYOUT_TABLE(kBMoneyBtnL, 3),
      VYR_LAYOUT_TABLE(kBMoneyBtnR, 3),
      VYR_LAYOUT_TABLE(kStanceNames, 4),
      VYR_LAYOUT_TABLE(kStanceChips, 4),
      VYR_LAYOUT_TABLE(kPrisonActChips, 4),
      VYR_LAYOUT_TABLE(kPrisonActLines, 4),
      VYR_LAYOUT_TABLE(kRepTabNames, 4),
      VYR_LAYOUT_TABLE(kOpponentNames, 4),
  };
  return tables;
}

#undef VYR_LAYOUT_TABLE

// A linear search for the exact name, case included. An unknown name gives null, which apply_line
// turns into an error.
const LayoutTable* find_layout_table(std::string_view name) {
  for (const LayoutTable& table : layout_tables()) {
    if (name == table.name) return &table;
  }
  return nullptr;
}

// A list, because adding to it never moves the strings already there; in a vector, growth could
// invalidate the label pointers in the tables. Replaced strings are not removed here, so older
// copies of a label pointer still work.
std::list<std::string>& layout_string_store() {
  static std::list<std::string> store;
  return store;
}

LayoutResult apply_layout_file(const std::filesystem::path& path) {
  const auto bytes = platform::read_whole_file(path);
  // An unreadable file is reported as a single error and leaves the tables untouched.
  if (!bytes) {
    LayoutResult result;
    result.errors.push_back("cannot open " + path.string());
    return result;
  }
  // The view borrows from bytes, which outlives the call; the result and stored labels own their
  // text.
  return apply_layout_text(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

LayoutResult apply_layout_text(std::string_view text) {
  LayoutResult result;
  std::size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    // find gives npos when no newline is left, and min turns that into the end of the text, so a
    // last line without a newline is still read.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    // Counted before blank and comment lines are skipped, so an error names the line's real
    // position, starting at 1.
    ++number;
    // The comment goes first, so that blanks in front of it are trimmed as well. Trimming also
    // removes the carriage return of a CRLF line end.
    const std::string_view line = trim(strip_comment(text.substr(start, end - start)));
    start = end + 1;
    if (line.empty()) continue;
    std::string error = apply_line(line, result.applied);
    if (!error.empty()) result.errors.push_back("line " + std::to_string(number) + ": " + error);
  }
  return result;
}

// Splits at commas outside quotes and leaves the quotes on, so that token_fits can tell text from
// numbers. The input 1, "a, b" gives two tokens. On failure out may hold the tokens read so far.
bool split_layout_values(std::string_view text, std::vector<std::string>& out) {
  out.clear();
  std::size_t i = 0;
  const auto skip_blanks = [&] {
    while (i < text.size() && is_blank(text[i])) ++i;
  };
  skip_blanks();
  // Blank input is a valid list of no values; the count check in apply_line deals with it.
  if (i == text.size()) return true;
  for (;;) {
    const std::size_t begin = i;
    if (text[i] == '"') {
      ++i;
      while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
      // Not a test for equality: the step of 2 over a backslash can jump past the end. Either way
      // the quote was never closed.
      if (i >= text.size()) return false;
      ++i;  // the closing quote stays in the token
    } else {
      while (i < text.size() && text[i] != ',' && !is_blank(text[i])) ++i;
    }
    // Two commas in a row give an empty token here, as in 1,,2. It counts as a value, and
    // token_fits then refuses it for text and numbers alike.
    out.emplace_back(text.substr(begin, i - begin));
    skip_blanks();
    if (i == text.size()) return true;
    // Only a comma may follow a value, so 1 2 is refused, as is anything stuck to a closing quote.
    if (text[i] != ',') return false;
    ++i;
    skip_blanks();
    // A comma at the end promises a value that isn't there.
    if (i == text.size()) return false;
  }
}

// Accepts an optional minus sign and decimal digits only: no plus sign, blanks or hexadecimal.
// Leading zeros are fine, so 007 is 7. On failure out keeps its old value.
bool parse_layout_int(std::string_view token, std::int32_t& out) {
  std::size_t i = 0;
  const bool negative = !token.empty() && token[0] == '-';
  if (negative) i = 1;
  // Refuses both an empty token and a lone minus sign.
  if (i == token.size()) return false;
  std::int64_t value = 0;
  // The negative side reaches one further, so -2147483648 is accepted while 2147483648 is not.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  for (; i < token.size(); ++i) {
    const char c = token[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // Tested after each digit, so value is at most 2147483648 before the next multiplication and a
    // long run of digits can't overflow the 64-bit sum.
    if (value > limit) return false;
  }
  out = static_cast<std::int32_t>(negative ? -value : value);
  return true;
}

}  // namespace vyr::game::ui
