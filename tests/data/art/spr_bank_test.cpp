/*
 * Checks decode_spr_bank and the functions that load a bank by path. SprFile builds a bank in
 * memory: a 4-byte frame count, a 16-byte header per frame, then pixel runs that the headers point
 * to by offset, so frames may share bytes. decode() pairs the result with the text written to
 * stderr, and the case table compares both, since some refusals are silent and others must print
 * one exact line.
 */
#include "data/art/spr_bank.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "synth/art/palette_fixture.h"
#include "synth/art/spr_writer.h"
#include "synth/temp_dir.h"

namespace vyr::assets {
namespace {

using test::art::Bytes;
using test::art::SprFile;
using test::art::SprFrame;

struct Decoded {
  std::optional<SpriteBank> bank;
  std::string err;
};

// The caller builds the file before the capture starts, so that work cannot add to err. The
// capture ends before the return, which lets the next call open its own.
Decoded decode(const Bytes& bytes) {
  testing::internal::CaptureStderr();
  Decoded d;
  d.bank = decode_spr_bank(bytes, test::art::test_palette());
  d.err = testing::internal::GetCapturedStderr();
  return d;
}

// The frames bring no pixel bytes, so the file is 4 + 16 * n bytes long: 52 for three frames.
SprFile zero_frames(std::size_t n) {
  SprFile f;
  f.frames.resize(n);
  return f;
}

TEST(SprBank, DecodesFramesThroughThePalette) {
  SprFile f;
  SprFrame a{2, 2, -5, 7, {0, 1, 2, 255}, std::nullopt};
  f.frames.push_back(a);
  f.frames.push_back(SprFrame{3, 1, -32768, 32767, {9, 8, 7}, std::nullopt});
  // Overlapping runs: the third frame reads the last three bytes of the first
  // frame's run and the first of the second's.
  f.frames.push_back(SprFrame::shared(2, 2, 0));
  // Set once all three frames are in, because their headers come before the runs: 4 + 16 * 3 = 52,
  // and 53 is where index 1 lies.
  f.frames.back().offset = static_cast<std::uint32_t>(f.header_end() + 1);
  const Decoded d = decode(f.bytes());
  ASSERT_TRUE(d.bank);
  EXPECT_EQ(d.err, "");
  ASSERT_EQ(d.bank->size(), 3u);
  const auto pal = test::art::test_palette();
  const Sprite& s0 = (*d.bank)[0];
  EXPECT_EQ(s0.w, 2);
  EXPECT_EQ(s0.h, 2);
  EXPECT_EQ(s0.x, -5);
  EXPECT_EQ(s0.y, 7);
  EXPECT_EQ(s0.pixels, (std::vector<std::uint32_t>{pal[0], pal[1], pal[2], pal[255]}));
  EXPECT_EQ(alpha_of(s0.pixels[0]), 0) << "index 0 is transparent";
  const Sprite& s1 = (*d.bank)[1];
  EXPECT_EQ(s1.x, -32768);
  EXPECT_EQ(s1.y, 32767);
  EXPECT_EQ(s1.pixels, (std::vector<std::uint32_t>{pal[9], pal[8], pal[7]}));
  EXPECT_EQ((*d.bank)[2].pixels, (std::vector<std::uint32_t>{pal[1], pal[2], pal[255], pal[9]}));
}

struct SprCase {
  const char* name;
  // A function rather than the bytes, so a file of many megabytes exists just while its case runs.
  std::function<Bytes()> file;
  bool accepted;
  std::string line;  // the whole of standard error
};

std::vector<SprCase> spr_cases() {
  std::vector<SprCase> cases;
  cases.push_back({"fewer than four bytes", [] { return Bytes{1, 0, 0}; }, false, ""});
  cases.push_back({"frame count 0", [] { return SprFile{}.bytes(); }, false, ""});
  cases.push_back({"frame count at cap", [] { return zero_frames(100000).bytes(); }, true, ""});
  cases.push_back({"frame count over cap", [] { return zero_frames(100001).bytes(); }, false, ""});
  cases.push_back({"header table one byte short",
                   [] { return test::art::one_byte_short(zero_frames(3).bytes()); }, false, ""});
  cases.push_back({"side at cap", [] {
                     SprFile f;
                     // 4096 x 4096 is 16777216 pixels, well under the bank's total cap of
                     // 64000000, so this tests the side limit alone.
                     f.frames.push_back(SprFrame{4096, 4096, 0, 0, Bytes(4096u * 4096u, 3), std::nullopt});
                     return f.bytes();
                   }, true, ""});
  cases.push_back({"width over cap", [] {
                     SprFile f;
                     f.frames.push_back(SprFrame{4097, 1, 0, 0, Bytes(4097, 3), std::nullopt});
                     return f.bytes();
                   }, false, "[spr] corrupt bank: frame 0 claims 4097x1 px (cap 4096) - refused\n"});
  cases.push_back({"height over cap on a later frame", [] {
                     SprFile f;
                     f.frames.push_back(SprFrame::patterned(2, 2));
                     f.frames.push_back(SprFrame::patterned(1, 1));
                     // 65535 must be read as unsigned: as a signed 16-bit number it would be -1
                     // and pass an upper limit.
                     f.frames.push_back(SprFrame{1, 65535, 0, 0, {}, 0u});
                     return f.bytes();
                   }, false, "[spr] corrupt bank: frame 2 claims 1x65535 px (cap 4096) - refused\n"});
  // Four 4000 x 4000 frames over one shared run bring the total to exactly the
  // cap; one more pixel passes it.
  auto four_big = [](bool one_more) {
    SprFile f;
    f.frames.push_back(SprFrame{4000, 4000, 0, 0, {}, std::nullopt});
    // The shared run starts after the headers, at 68 for four frames and at 84 for five.
    const std::uint32_t run = static_cast<std::uint32_t>(4 + 16 * (one_more ? 5 : 4));
    f.frames[0].offset = run;
    for (int i = 0; i < 3; ++i) f.frames.push_back(SprFrame::shared(4000, 4000, run));
    if (one_more) f.frames.push_back(SprFrame::shared(1, 1, run));
    Bytes b = f.bytes();
    // The 16000000 bytes of the run are added once, yet four frames over them count as 64000000
    // pixels: the cap is on what the headers claim, not on the file size.
    b.resize(run + 4000u * 4000u, 17);
    return b;
  };
  // Captures four_big by copy, because the case runs after this function has returned.
  cases.push_back({"bank pixels at cap", [=] { return four_big(false); }, true, ""});
  cases.push_back({"bank pixels over cap", [=] { return four_big(true); }, false,
                   "[spr] corrupt bank: 5 frames claim 64000001 px total (cap 64000000) - refused\n"});
  cases.push_back({"run ends at end of file", [] {
                     SprFile f;
                     f.frames.push_back(SprFrame::patterned(3, 2));
                     return f.bytes();
                   }, true, ""});
  cases.push_back({"run one byte past the file", [] {
                     SprFile f;
                     f.frames.push_back(SprFrame::patterned(3, 2));
                     // One header puts the run at 4 + 16 = 20. Its 3 x 2 = 6 bytes end at 26, and
                     // the cut file has 25.
                     return test::art::one_byte_short(f.bytes());
                   }, false, "[spr] corrupt bank: frame 0 pixel run 20+6 outside 25-byte file - refused\n"});
  // An offset near 2^32 must not wrap past the size check.
  cases.push_back({"run offset wraps 32 bits", [] {
                     SprFile f;
                     // In 32 bits 4294967295 + 2 is 1, which would look inside the file. The size
                     // in the message is 4 + 2 * 16 + 16 = 52.
                     f.frames.push_back(SprFrame::shared(2, 1, 0xFFFFFFFFu));
                     f.frames.push_back(SprFrame::patterned(4, 4));
                     return f.bytes();
                   }, false,
                   "[spr] corrupt bank: frame 0 pixel run 4294967295+2 outside 52-byte file - refused\n"});
  cases.push_back({"empty frame with offset outside the file", [] {
                     SprFile f;
                     // A frame with a side of 0 has no bytes to read, so its offset is not held
                     // against the file size.
                     f.frames.push_back(SprFrame::shared(0, 0, 0xFFFFFF00u));
                     f.frames.push_back(SprFrame::shared(7, 0, 0xFFFFFF00u));
                     return f.bytes();
                   }, true, ""});
  return cases;
}

TEST(SprBank, CapsAndRefusals) {
  for (const SprCase& c : spr_cases()) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = c.file();
    const Decoded d = decode(bytes);
    EXPECT_EQ(d.bank.has_value(), c.accepted);
    // The whole text is compared, so an unexpected extra line fails a case just as a missing one
    // does.
    EXPECT_EQ(d.err, c.line);
  }
}

TEST(SprBank, AcceptedEdgeBanksKeepEveryFrame) {
  {
    const Decoded d = decode(zero_frames(100000).bytes());
    ASSERT_TRUE(d.bank);
    EXPECT_EQ(d.bank->size(), 100000u);
  }
  SprFile f;
  f.frames.push_back(SprFrame::shared(0, 0, 0xFFFFFF00u));
  f.frames.push_back(SprFrame::shared(5, 0, 0xFFFFFF00u));
  const Decoded d = decode(f.bytes());
  ASSERT_TRUE(d.bank);
  ASSERT_EQ(d.bank->size(), 2u);
  EXPECT_TRUE((*d.bank)[0].pixels.empty());
  // The width is kept even though a height of 0 leaves no pixels.
  EXPECT_EQ((*d.bank)[1].w, 5);
  EXPECT_TRUE((*d.bank)[1].pixels.empty());
}

TEST(SprBank, LoadsByPath) {
  test::TempDir dir;
  SprFile f;
  f.frames.push_back(SprFrame::patterned(4, 3, 1, -1));
  dir.write("Graphics/Interface/640/Font.spr", f.bytes());
  // This makes the 800 folder exist without a Font.spr, so the misses below are about the file,
  // not the folder.
  dir.write("Graphics/Interface/800/MapScreen.spr", f.bytes());
  const auto pal = test::art::test_palette();

  const auto by_path = load_spr_bank((dir.path() / "Graphics/Interface/640/Font.spr").string(), pal);
  ASSERT_TRUE(by_path);
  EXPECT_EQ((*by_path)[0].pixels.size(), 12u);
  // Looked up from a root, the name may differ in case and use backslashes; the pixels must match
  // those loaded by full path.
  const auto by_root = load_spr_bank(dir.path(), "graphics\\interface\\640\\FONT.SPR", pal);
  ASSERT_TRUE(by_root);
  EXPECT_EQ((*by_root)[0].pixels, (*by_path)[0].pixels);

  EXPECT_FALSE(load_spr_bank((dir.path() / "missing.spr").string(), pal));
  EXPECT_FALSE(load_spr_bank(dir.path().string(), pal)) << "a folder is not a bank";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(load_spr_bank(dir.path(), "Graphics/Interface/800/Font.spr", pal));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a missing bank is absent without a line";

  const auto ui640 = load_interface_bank(dir.path(), InterfaceSet::k640, "font.SPR", pal);
  ASSERT_TRUE(ui640);
  EXPECT_EQ((*ui640)[0].x, 1);
  testing::internal::CaptureStderr();
  // Font.spr is present in the 640 set, so this also shows that a miss in one set does not fall
  // back to the other.
  EXPECT_FALSE(load_interface_bank(dir.path(), InterfaceSet::k800, "Font.spr", pal));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace vyr::assets
