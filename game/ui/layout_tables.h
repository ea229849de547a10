#pragma once
// The interface's layout constants: positions and hit rectangles of the
// book's pages, the business pop-up, the options and save pages, and a few
// short word lists. Each table is a plain array with its compiled-in
// defaults; screens read them whenever they lay out or draw and keep no
// copies, so an override read at start-up reaches every later frame.
//
// The override file holds lines "name = v, v, ..." ("#" starts a comment
// outside quotes). A bad line is refused with its reason and changes
// nothing; the good lines still apply.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::game::ui {

// Kinds of table: what one entry stores and how many values it takes.
inline constexpr std::uint8_t kLayoutInt = 0;        // one i32, 1 value
inline constexpr std::uint8_t kLayoutShort = 1;      // one i16, 1 value
inline constexpr std::uint8_t kLayoutRect = 2;       // four i32, 4 values
inline constexpr std::uint8_t kLayoutPointPair = 3;  // four i16, 4 values
inline constexpr std::uint8_t kLayoutText = 4;       // one C string, 1 quoted value

// A hit rectangle in design pixels.
struct LayoutRect {
  std::int32_t x, y, w, h;
};
// One point for the 640 x 480 art, then the same point for the 800 x 600 art.
struct LayoutPointPair {
  std::int16_t x6, y6, x8, y8;
};

struct LayoutTable {
  const char* name;
  std::uint8_t kind;
  void* storage;
  std::size_t count;  // entries

  // Values one line must give: the entry count, four per entry for the
  // rectangles and point pairs.
  std::size_t value_count() const;
  // Writes tokens that passed the override's checks, in order. Quoted
  // texts lose their quotes and escaping backslashes; a text equal to the
  // entry's current one leaves the entry alone, another is kept in
  // layout_string_store. A list of the wrong length changes nothing.
  void store(const std::vector<std::string>& tokens) const;
};

struct LayoutResult {
  std::int32_t applied = 0;
  std::vector<std::string> errors;  // in line order
};

// The 158 tables, in their fixed order; built once on first use.
const std::vector<LayoutTable>& layout_tables();
// The table of that exact name, or null.
const LayoutTable* find_layout_table(std::string_view name);

// Reads the whole file (a regular file only: a FIFO or a device is refused
// without waiting) and applies it; "cannot open <path>" when it cannot.
LayoutResult apply_layout_file(const std::filesystem::path& path);
LayoutResult apply_layout_text(std::string_view text);

// Cuts a value list at commas; quoted tokens keep their quotes and
// backslashes. Fails on an unclosed quote, a trailing comma or anything
// but a comma between two tokens. A blank text gives no tokens.
bool split_layout_values(std::string_view text, std::vector<std::string>& out);
// An optional "-" and decimal digits making up the whole token, within i32.
bool parse_layout_int(std::string_view token, std::int32_t& out);

// Texts that overrides put into string tables. It only grows, so a pointer
// handed to a table stays valid for the rest of the process.
std::list<std::string>& layout_string_store();

// The tables, by name.
extern std::int32_t kTabStripLX[1];
extern std::int32_t kTabStripRX[1];
extern std::int32_t kTabPitch[1];
extern LayoutRect kCurlTopHit[1];
extern LayoutRect kCurlBotHit[1];
extern LayoutRect kNewsFoldHit[1];
extern LayoutRect kHelpPadHit[1];
extern LayoutRect kBmHit[3];
extern LayoutRect kTogOrdersHit[1];
extern LayoutRect kTogReportsHit[1];
extern LayoutPointPair kBLedgerClose[1];
extern LayoutRect kVerbBandHit[1];
extern std::int32_t kMapStripY[13];
extern std::int32_t kNewsTabX[7];
extern std::int32_t kBizBtnX[3];
extern std::int32_t kBmBaseX[1];
extern std::int32_t kBmBaseY[1];
extern std::int32_t kBmItemX[3];
extern std::int32_t kBmItemY[3];
extern std::int32_t kSpineX[1];
extern std::int32_t kSpineY[1];
extern std::int32_t kCardPlateX[1];
extern std::int32_t kCardPlateY[1];
extern std::int32_t kCardSlipX[1];
extern std::int32_t kCardSlipY[1];
extern std::int32_t kCardPortX[1];
extern std::int32_t kCardPortY[1];
extern std::int32_t kCardPortS[1];
extern std::int32_t kCardDialX[1];
extern std::int32_t kCardDialY[1];
extern std::int32_t kCardBannerX[1];
extern std::int32_t kCardBannerY[1];
extern std::int32_t kCardNameX[1];
extern std::int32_t kCardNameY[3];
extern std::int32_t kCardDigitX[3];
extern std::int32_t kCardDigitY[1];
extern std::int32_t kCardMoneyPlateX[1];
extern std::int32_t kCardMoneyPlateY[1];
extern std::int32_t kCardPayX[1];
extern std::int32_t kCardPayY[1];
extern std::int32_t kCardDemandY[1];
extern LayoutPointPair kBSpine[1];
extern LayoutPointPair kBBmBase[1];
extern LayoutPointPair kBBmItem[3];
extern LayoutPointPair kBCurlTop[1];
extern LayoutPointPair kBCurlBot[1];
extern LayoutPointPair kBRosterBase[1];
extern std::int16_t kRosterItemY6[8];
extern std::int16_t kRosterItemY8[8];
extern std::int16_t kRosterItemX6[1];
extern std::int16_t kRosterItemX8[1];
extern LayoutPointPair kBRosterBadge[1];
extern LayoutPointPair kBCardPlate[1];
extern LayoutPointPair kBCardSlip[1];
extern LayoutPointPair kBCardPort[1];
extern LayoutPointPair kBCardDial[1];
extern LayoutPointPair kBCardBanner[1];
extern LayoutPointPair kBCardName[3];
extern LayoutPointPair kBCardDigit[3];
extern LayoutPointPair kBCardMoneyPlate[1];
extern LayoutPointPair kBCardPay[1];
extern LayoutPointPair kBCardDemand[1];
extern LayoutPointPair kBCaptivity[1];
extern LayoutPointPair kBCardBtn[5];
extern LayoutPointPair kBTogOrders[1];
extern LayoutPointPair kBTogReports[1];
extern LayoutPointPair kBSquadPlate[1];
extern LayoutPointPair kBSquadRow0[1];
extern std::int16_t kSquadRowPitch6[1];
extern std::int16_t kSquadRowPitch8[1];
extern LayoutPointPair kBDetailPlate[1];
extern LayoutPointPair kBWatermark[1];
extern LayoutPointPair kBOrdBackdrop[1];
extern LayoutPointPair kBOrdListPlate[1];
extern LayoutPointPair kBOrdTray[1];
extern std::int16_t kOrdTrayItemX6[1];
extern std::int16_t kOrdTrayItemX8[1];
extern std::int16_t kOrdTrayItemY6[2];
extern std::int16_t kOrdTrayItemY8[2];
extern LayoutPointPair kBCatCol[1];
extern std::int16_t kCatItemY8[4];
extern std::int16_t kCatItemX8[1];
extern std::int16_t kRepItemY6[6];
extern std::int16_t kRepItemY8[6];
extern LayoutPointPair kBVerbStrip[1];
extern std::int16_t kVerbItemX6[1];
extern std::int16_t kVerbItemX8[1];
extern std::int16_t kVerbItemY06[1];
extern std::int16_t kVerbItemY08[1];
extern std::int16_t kVerbPitch6[1];
extern std::int16_t kVerbPitch8[1];
extern LayoutPointPair kBGraphPlate[1];
extern LayoutPointPair kBGraphIcon0[1];
extern std::int16_t kGraphIconPitch6[1];
extern std::int16_t kGraphIconPitch8[1];
extern LayoutPointPair kBGraphView0[1];
extern LayoutPointPair kBHireRow0[1];
extern std::int16_t kHireRowPitch6[1];
extern std::int16_t kHireRowPitch8[1];
extern LayoutPointPair kBHirePortrait[1];
extern LayoutPointPair kBSavePlate[1];
extern LayoutPointPair kBSaveTag[1];
extern LayoutPointPair kBLoadTag[1];
extern LayoutPointPair kBSaveSlot0[1];
extern std::int16_t kSaveSlotPitch6[1];
extern std::int16_t kSaveSlotPitch8[1];
extern LayoutPointPair kBSaveDate0[1];
extern std::int16_t kSaveSlotW[1];
extern std::int16_t kSaveDateW[1];
extern std::int16_t kSaveSlotH6[1];
extern std::int16_t kSaveSlotH8[1];
extern LayoutPointPair kBOptSlotBg[1];
extern LayoutPointPair kBOptAccept[1];
extern LayoutPointPair kBOptReject[1];
extern LayoutPointPair kBOptQuitBtn[1];
extern LayoutPointPair kBOptVolBtn[1];
extern LayoutPointPair kBOptCdBtn[1];
extern LayoutPointPair kBOptObjBtn[1];
extern LayoutPointPair kBOptQuitBg[1];
extern LayoutPointPair kBOptRestart[1];
extern LayoutPointPair kBOptNewCity[1];
extern LayoutPointPair kBOptQuitGame[1];
extern LayoutPointPair kBOptVolBg[1];
extern LayoutPointPair kBOptSfxKnob[1];
extern LayoutPointPair kBOptCdKnob[1];
extern std::int16_t kOptKnobTravel6[1];
extern std::int16_t kOptKnobTravel8[1];
extern LayoutPointPair kBOptMuteSfx[1];
extern LayoutPointPair kBOptMuteCd[1];
extern LayoutPointPair kBOptTest[1];
extern LayoutPointPair kBOptCdBg[1];
extern LayoutPointPair kBOptRandom[1];
extern LayoutPointPair kBOptCont[1];
extern LayoutPointPair kBOptRepeat[1];
extern LayoutPointPair kBOptGameAmb[1];
extern LayoutPointPair kBOptIfaceAmb[1];
extern LayoutPointPair kBOptTrack0[1];
extern std::int16_t kOptTrackPitch6[1];
extern std::int16_t kOptTrackPitch8[1];
extern std::int16_t kOptTrackW6[1];
extern std::int16_t kOptTrackH6[1];
extern std::int16_t kOptTrackW8[1];
extern std::int16_t kOptTrackH8[1];
extern LayoutPointPair kBOptObjWin[1];
extern std::int16_t kOptObjWinW[1];
extern std::int16_t kOptObjWinH[1];
extern LayoutPointPair kBMoneyPlate[1];
extern LayoutPointPair kBMoneyBills[1];
extern LayoutPointPair kBMoneyTally[1];
extern LayoutPointPair kBMoneyCash[1];
extern LayoutPointPair kBMoneyBtnL[1];
extern LayoutPointPair kBMoneyBtnR[1];
extern const char* kStanceNames[5];
extern const char* kStanceChips[5];
extern const char* kPrisonActChips[4];
extern const char* kPrisonActLines[4];
extern const char* kRepTabNames[6];
extern const char* kOpponentNames[4];

}  // namespace vyr::game::ui
