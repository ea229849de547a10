/*
 * Writes small inputs into temporary folders and checks two helpers against them: how load_raw_pcm
 * turns bytes into samples, and how the options of write_synth_install change both the files on
 * disk and the list it returns. Each test makes its own folders, so neither depends on the other.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/pcm_clip.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

TEST(RawPcm, LittleEndianMonoSamplesWithoutTheOddByte) {
  test::TempDir dir;
  // Seven bytes give three samples: 01 02 reads low byte first as 0x0201, FF FF as -1, 00 80 as
  // -32768, and the lone 7F is dropped.
  const auto path = dir.write("Click.raw", std::vector<std::uint8_t>{0x01, 0x02, 0xFF, 0xFF, 0x00, 0x80, 0x7F});
  const PcmClip clip = load_raw_pcm(path.string());
  EXPECT_EQ(clip.samples, (std::vector<std::int16_t>{0x0201, -1, -32768}));
  EXPECT_EQ(clip.rate, 22050);
  EXPECT_EQ(clip.channels, 1);

  // A missing file and a folder both give an empty clip that still carries the usual rate and
  // channel count.
  for (const std::string& missing : {(dir.path() / "none.raw").string(), dir.path().string()}) {
    const PcmClip empty = load_raw_pcm(missing);
    EXPECT_TRUE(empty.samples.empty()) << missing;
    EXPECT_EQ(empty.rate, 22050);
    EXPECT_EQ(empty.channels, 1);
  }
}

TEST(SynthInstall, OptionsLeaveOutAndDamageFiles) {
  test::TempDir full_dir, dir;
  const auto full = test::write_synth_install(full_dir.path());
  const std::string damaged = "Graphics/Dots.spr";
  const auto files = test::write_synth_install(dir.path(), {false, {"Data", "Sound/Click.raw"}, {damaged}});
  for (const std::string& f : files) {
    EXPECT_NE(f.rfind("Data/", 0), 0u) << f;
    EXPECT_NE(f, "Sound/Click.raw");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / f)) << f;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Data"));
  // Damage leaves the file in place, cut to half the length of its twin in the full install.
  EXPECT_EQ(std::filesystem::file_size(dir.path() / damaged), std::filesystem::file_size(full_dir.path() / damaged) / 2);
  // The binary search relies on the returned list being sorted.
  EXPECT_TRUE(std::binary_search(full.begin(), full.end(), "Sound/Click.raw"));
  EXPECT_TRUE(std::binary_search(full.begin(), full.end(), "Graphics/Menu/Faces/Head.spr"));

  test::TempDir minimal_dir;
  // The list is sorted.
  EXPECT_EQ(test::write_synth_install(minimal_dir.path(), {true, {}, {}}),
            (std::vector<std::string>{test::kSynthLocations, test::kSynthLocationTiles, test::kSynthPalette}));
}

}  // namespace
}  // namespace vyr::game
