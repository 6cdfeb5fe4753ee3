// The exports of setpiece2 and setpiece3: every plain routine with the number
// of wrappers between it and the next plain routine (the return points the host
// resumes through), and nothing exported besides. setpiece2 carries the mode's
// own routines (initialisation, sound slots, exit task, camera, spawners,
// sparks, chunks, mines, fragments, bomb, model draw) and the boss's sequencer
// with its helpers, beside its copies of the scene library and the screen
// flash; setpiece3 its copies of the library and its looping-sound slot, the
// mode's initialisation and draw pass, and its phase machine with the shots and
// shards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

namespace psxhost {
namespace {

struct PlainEntry {
  uint32_t plain;
  size_t wrappers; // wrappers after it, before the next plain routine
};

// Each row's plain routine is exported as one, and exactly its number of
// wrappers lie between it and the next plain routine; with `whole`, the module
// exports no plain routine the rows leave out.
void expect_module_exports(const Module &m,
                           const std::vector<PlainEntry> &rows,
                           bool whole = true) {
  std::vector<uint32_t> listed;
  size_t wrappers = 0;
  for (const PlainEntry &r : rows) {
    listed.push_back(r.plain);
    wrappers += r.wrappers;
    expect_wrapper_count(m, r.plain, r.wrappers);
  }
  if (!whole)
    return;
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(m.plain, listed);
  EXPECT_EQ(m.wrappers.size(), wrappers);
}

size_t wrapper_total(const std::vector<PlainEntry> &rows) {
  size_t n = 0;
  for (const PlainEntry &r : rows)
    n += r.wrappers;
  return n;
}

// setpiece2's copies of the scene library and the screen flash.
const std::vector<PlainEntry> kStage2Library = {
    {0x8013D1F0, 1}, {0x8013D290, 1}, {0x8013D3EC, 2}, {0x8013D500, 1},
    {0x8013D52C, 0}, {0x8013D554, 0}, {0x8013D6BC, 4}, {0x8013DA8C, 1},
    {0x8013DAB4, 1}, {0x8013DADC, 1}, {0x8013DB04, 1}, {0x8013E464, 0},
};

// The mode's own routines, 0x8013D000 to the camera controller.
const std::vector<PlainEntry> kStage2Mode = {
    {0x8013D000, 0},  {0x8013D014, 15}, {0x8013DB98, 0},  {0x8013DBA8, 1},
    {0x8013DBD0, 1},  {0x8013DC00, 0},  {0x8013DC10, 1},  {0x8013DC38, 1},
    {0x8013DC68, 10}, {0x8013DE24, 1},  {0x8013DE7C, 0},  {0x8013DF68, 15},
    {0x8013E53C, 0},  {0x8013E6E4, 3},  {0x8013E9C8, 16}, {0x8013EBC8, 2},
    {0x8013ECF4, 0},  {0x8013ED18, 3},  {0x8013EE1C, 9},  {0x8013F130, 1},
    {0x8013F190, 0},  {0x8013F1B4, 1},  {0x8013F240, 18}, {0x8013F68C, 1},
    {0x8013F6EC, 0},  {0x8013F838, 6},  {0x8013F8B8, 30}, {0x801402D8, 8},
};

// The boss's helpers and its sequencer: func_80140D60 is one body behind 184
// wrappers.
const std::vector<PlainEntry> kStage2Boss = {
    {0x80140760, 2}, {0x80140794, 0}, {0x801407FC, 0},
    {0x80140948, 0}, {0x8014097C, 3}, {0x80140A18, 3},
    {0x80140A90, 7}, {0x80140BF0, 1}, {0x80140D60, 184},
};

// setpiece3's copies of the library and the set-piece routines it shares.
const std::vector<PlainEntry> kStage3Shared = {
    {0x8013D000, 1}, {0x8013D0A0, 1}, {0x8013D1FC, 2}, {0x8013D310, 1},
    {0x8013D33C, 0}, {0x8013D364, 0}, {0x8013D4CC, 4}, {0x8013D89C, 1},
    {0x8013D8C4, 1}, {0x8013D8EC, 1}, {0x8013D914, 1},
};

// setpiece3's looping-sound slot: reset, start (one return), stop (one return).
const std::vector<PlainEntry> kStage3Slot = {
    {0x8013D9A8, 0},
    {0x8013D9B8, 1},
    {0x8013D9E0, 1},
};

// setpiece3's initialisation and draw pass: initialisation, model draw and pass,
// volley, bomb, camera, closing sequence and trigger, streaks, phase and action
// helpers, the shard pool's reset and the shield-raise burst.
const std::vector<PlainEntry> kStage3Mode = {
    {0x8013DA10, 10}, {0x8013DB94, 16}, {0x8013DDC4, 2}, {0x8013DFB0, 2},
    {0x8013E020, 0},  {0x8013E044, 1},  {0x8013E120, 17}, {0x8013E4B4, 10},
    {0x8013E8A8, 4},  {0x8013EA24, 4},  {0x8013EA9C, 15}, {0x8013EE9C, 0},
    {0x8013EEC0, 0},  {0x8013F06C, 3},  {0x8013F398, 0},  {0x8013F3A4, 0},
    {0x8013F3DC, 0},  {0x801407BC, 0},  {0x80140F68, 6},
};

// setpiece3's phase machine: the release, the first form's routine (one body
// behind 95 wrappers), shots, vibration, shards, second-form set-up, shield
// break, the late phases' routine (one body behind 70 wrappers) and the task.
const std::vector<PlainEntry> kStage3Phases = {
    {0x8013F370, 1}, {0x8013F464, 95}, {0x8013FFFC, 0}, {0x80140020, 1},
    {0x801400F4, 19}, {0x80140794, 1}, {0x801407E4, 1}, {0x801409D4, 4},
    {0x80140E70, 2}, {0x80140F08, 4}, {0x80140FFC, 70}, {0x80142B54, 9},
};

class StageExportsTest : public HostTest {};

TEST_F(StageExportsTest, Setpiece2ExportsItsRoutinesAndWrappers) {
  const Module &m = h.load(PSX_MODULE_DIR "/setpiece2.so");
  std::vector<PlainEntry> rows = kStage2Library;
  rows.insert(rows.end(), kStage2Mode.begin(), kStage2Mode.end());
  rows.insert(rows.end(), kStage2Boss.begin(), kStage2Boss.end());
  expect_module_exports(m, rows);
  EXPECT_EQ(kStage2Mode.size(), 28u);
  EXPECT_EQ(wrapper_total(kStage2Mode), 143u);
  EXPECT_EQ(kStage2Boss.size(), 9u);
  EXPECT_EQ(wrapper_total(kStage2Boss), 200u);
}

TEST_F(StageExportsTest, Setpiece3ExportsItsRoutinesAndWrappers) {
  const Module &m = h.load(PSX_MODULE_DIR "/setpiece3.so");
  std::vector<PlainEntry> rows = kStage3Shared;
  rows.insert(rows.end(), kStage3Slot.begin(), kStage3Slot.end());
  rows.insert(rows.end(), kStage3Mode.begin(), kStage3Mode.end());
  rows.insert(rows.end(), kStage3Phases.begin(), kStage3Phases.end());
  expect_module_exports(m, rows);
  EXPECT_EQ(kStage3Mode.size(), 19u);
  EXPECT_EQ(wrapper_total(kStage3Mode), 90u);
  EXPECT_EQ(kStage3Phases.size(), 12u);
  EXPECT_EQ(wrapper_total(kStage3Phases), 207u);
}

} // namespace
} // namespace psxhost
