// The movie screen run as a whole, over real frames: the root 0x801385B0 from its entry to
// its exit, with every routine of the module translated and only the resident program, the
// hardware and the untranslated completion routine stood in by the host library: the disc
// drive with a movie file of coded frames, the motion decoder with DMA channels 0 and 1 at
// the registers the image's pointer words name, the completion routine placing the slices,
// the VRAM, the frame, vertical-blank, display and loader services.
//
// Each coded frame is 320 x 240 pixels (300 macroblocks, 1800 blocks): its block-header
// planes are packed as literals, and its coefficient bits give every block a header and an
// end of block, block 0 an escape carrying the frame's number first. The decoder input a
// frame gives is built here from that description, and each decode command the decoder
// received is compared with it, so the frames the decoder saw are known by their numbers.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "guest/records.h"
#include "host/hardware/disc_drive.h"
#include "host/resident/file_load.h"
#include "host/resident/gpu_setup.h"
#include "host/hardware/motion_decoder.h"
#include "host/resident/movie_services.h"
#include "host/resident/resident.h"
#include "host/standins/movieplayer.h"
#include "host/hardware/vram.h"
#include "playback_fixture.h"

namespace {

using namespace mvtest;

// ---- the guest image's buffers ----
constexpr uint32_t kTableBuf = 0x80150000;      // gv_movie_table_ptr: 0x11000 bytes
constexpr uint32_t kIn0 = 0x80162000, kIn1 = 0x80166000;
constexpr uint32_t kOut0 = 0x8016A000, kOut1 = 0x8016D000;
constexpr uint32_t kRing = 0x80170000;          // 32 sectors
constexpr uint32_t kMovieSector = 8000;
constexpr uint32_t kLoopFrame = kDefaultStackTop - 48 - 208;
constexpr uint32_t kDispEnv = kLoopFrame + 24;

// ---- the coded frames ----
constexpr uint16_t kWidth = 320, kHeight = 240;
constexpr uint32_t kBlocks = 6 * (kWidth / 16) * (kHeight / 16);   // 1800
constexpr uint32_t kWords = 1824;                                  // N: whole 32-word blocks
constexpr uint16_t kCmdHi = 0x3800;                                // decode, 15-bit depth bits as coded
constexpr uint32_t kSentCmd = 0x32000000 | kWords;                 // after the decode start's flags 3
constexpr uint16_t header_of(uint32_t block) { return static_cast<uint16_t>(0x0400 | (block & 0x3FF)); }

std::vector<uint8_t> coded_frame(uint16_t number) {
    std::vector<uint8_t> f;
    auto put16 = [&](uint32_t v) {
        f.push_back(static_cast<uint8_t>(v));
        f.push_back(static_cast<uint8_t>(v >> 8));
    };
    std::vector<uint8_t> planes(2 * kBlocks);
    for (uint32_t i = 0; i < kBlocks; ++i) {
        planes[i] = static_cast<uint8_t>(header_of(i) >> 8);
        planes[kBlocks + i] = static_cast<uint8_t>(header_of(i));
    }
    std::vector<uint8_t> packed;   // groups of a flag byte 0 and eight literals
    for (size_t i = 0; i < planes.size(); ++i) {
        if (i % 8 == 0) packed.push_back(0);
        packed.push_back(planes[i]);
    }
    put16(kWords);
    put16(kCmdHi);
    put16(kWidth);
    put16(kHeight);
    put16(static_cast<uint32_t>(packed.size()));
    f.insert(f.end(), packed.begin(), packed.end());
    // Coefficient bits: 000001 and 16 bits of the number, then 10 to end each block.
    std::vector<bool> bits = {false, false, false, false, false, true};
    for (int b = 15; b >= 0; --b) bits.push_back(((number >> b) & 1) != 0);
    for (uint32_t i = 0; i < kBlocks; ++i) {
        bits.push_back(true);
        bits.push_back(false);
    }
    while (bits.size() % 16 != 0) bits.push_back(false);
    for (size_t i = 0; i < bits.size(); i += 16) {
        uint32_t hw = 0;
        for (size_t k = 0; k < 16; ++k) hw = hw << 1 | (bits[i + k] ? 1 : 0);
        put16(hw);
    }
    for (int i = 0; i < 8; ++i) put16(0);
    return f;
}

// The parameter words the decoder receives for a frame: its blocks, then the fill.
std::vector<uint32_t> decoder_words(uint16_t number) {
    std::vector<uint16_t> hw;
    for (uint32_t i = 0; i < kBlocks; ++i) {
        hw.push_back(header_of(i));
        if (i == 0) hw.push_back(number);
        hw.push_back(dec_end_of_block);
    }
    while (hw.size() < 2 * kWords) hw.push_back(dec_end_of_block);
    std::vector<uint32_t> w;
    for (size_t i = 0; i < hw.size(); i += 2) w.push_back(hw[i] | uint32_t{hw[i + 1]} << 16);
    return w;
}

// What the display showed at one res_put_disp_env of the movie.
struct Case {
    const char* what;
    std::vector<uint16_t> numbers;                  // the movie file's frames
    std::map<uint32_t, std::function<void()>> at;   // res_begin_frame number -> what happens then
};

class MovieFlow : public MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        install_vsync_services(h);
        frames = install_frame_services(h);
        vram = install_vram(h);
        gpu = install_gpu_setup(h);
        drive = install_disc_drive(h);
        loader = install_load_services(h);
        services = install_movie_services(h);
        dec = install_motion_decoder(h);
        completion = install_movie_completion(h, dec);
        write_decoder_pointer_words(h, dec->regs);
        display = install_display_services(h);
        loader->polls_while_loading = 2;
        frames->on_put_disp_env = [this](Host& host) {
            if (host.arg(0) == kDispEnv) decoded_when_shown.push_back(static_cast<uint32_t>(dec->commands.size()));
        };
        frames->on_begin = [this](Host&) {
            ++begun;
            h.write32(gv_input + input_rec::held, 0);
            h.write32(gv_input + input_rec::edge, 0);
            const auto it = events.find(begun);
            if (it != events.end()) it->second();
        };

        // The guest image: buffers, names, table blocks, the packed table.
        h.write32(gv_movie_table_ptr, kTableBuf);
        h.write32(gv_movie_ring_ptr, kRing);
        const uint32_t bufs[4] = {kIn0, kIn1, kOut0, kOut1};
        for (uint32_t i = 0; i < 4; ++i) h.write32(gv_movie_buf_ptrs + 4 * i, bufs[i]);
        h.write_string(gv_movie_file_name, "MOVIE.STR");
        h.write_string(gv_next_file_name, "NEXT.BIN");
        const uint8_t rect[8] = {0, 0, 0, 0, 0x00, 0x04, 0x00, 0x02};   // 0, 0, 1024, 512
        h.write_bytes(gv_movie_clear_rect, rect, sizeof rect);
        h.write32(gv_dec_quant_block, 0x40000001);   // both quantisation tables: 32 words
        h.write32(gv_dec_scale_block, 0x60000000);   // the scale table: 32 words
        for (uint32_t i = 0; i < dec_table_words; ++i) {
            h.write32(gv_dec_quant_words + 4 * i, 0x01010101 * (i + 1));
            h.write32(gv_dec_scale_words + 4 * i, 0x10001 * (i + 7));
        }
        const uint8_t packed[] = {0x03, 1, 2, 3, 4, 0xF1, 0x00, 0x05, 0xFF, 0xFF};
        h.write_bytes(gv_packed_table, packed, sizeof packed);
        h.write32(gv_movie_width, 0);
        h.write32(gv_movie_height, 0);
        h.write16(gv_main + main_rec::game_mode, 12);
        for (unsigned r = reg::s0; r <= reg::s7; ++r) h.set_reg(r, 0x7000 + r);
    }

    void set_up(const Case& c) {
        std::vector<MovieFrame> movie;
        for (uint16_t n : c.numbers) movie.push_back(MovieFrame{n, kWidth, kHeight, coded_frame(n)});
        drive->add_movie_file("MOVIE.STR", kMovieSector, movie);
        events = c.at;
    }
    // The frame numbers the decoder got decode commands for, in order; each command checked
    // against the frame's whole decoder input.
    std::vector<uint32_t> decoded() {
        std::vector<uint32_t> v;
        for (const DecoderCommand& cmd : dec->commands) {
            if (cmd.word >> 29 != 1) continue;
            EXPECT_EQ(cmd.word, kSentCmd);
            EXPECT_FALSE(cmd.dropped);
            const uint16_t number = static_cast<uint16_t>(cmd.params.empty() ? 0 : cmd.params[0] >> 16);
            EXPECT_EQ(cmd.params, decoder_words(number)) << "frame " << number;
            v.push_back(number);
        }
        return v;
    }
    std::vector<int16_t> shown_ys() const {
        std::vector<int16_t> v;
        for (const Shown& s : shown()) v.push_back(s.y);
        return v;
    }
    uint32_t frame_sector(uint32_t index) const { return drive->file("MOVIE.STR")->frame_sectors[index]; }
    void press(uint32_t buttons) {
        h.write32(gv_input + input_rec::held, buttons);
        h.write32(gv_input + input_rec::edge, buttons);
    }
    // The root's exit: the second clear, the standard display and drawing environments,
    // game mode 3 written before the next file's load, the caller's registers back.
    void expect_exit() {
        EXPECT_EQ(h.reg(reg::v0), 0u);
        for (unsigned r = reg::s0; r <= reg::s7; ++r) EXPECT_EQ(h.reg(r), 0x7000 + r);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        ASSERT_GE(vram->cleared.size(), 2u);
        for (const VramRect* r : {&vram->cleared.front(), &vram->cleared.back()}) {
            EXPECT_EQ(r->x, 0);
            EXPECT_EQ(r->w, 1024);
            EXPECT_EQ(r->h, 512);
        }
        const auto seq = h.call_sequence();
        const std::vector<uint32_t> tail(seq.end() - 12, seq.end());
        EXPECT_EQ(tail, (std::vector<uint32_t>{res_wait_vsync, res_clear_vram_rect, res_begin_screen,
                                                res_wait_vsync, res_put_disp_env, res_put_draw_env, res_start_file_load,
                                                res_poll_file_load, res_service_file_load, res_poll_file_load,
                                                res_service_file_load, res_poll_file_load}))
            << "the tail after playback";
        EXPECT_EQ(h.calls_to(res_put_disp_env).back().arg(0), mv_std_disp_env);
        EXPECT_EQ(h.calls_to(res_put_draw_env).back().arg(0), mv_std_draw_env);
        EXPECT_EQ(h.read16(gv_main + main_rec::game_mode), 3u);
        // Game mode 3 is written before the next file's load starts.
        const auto loads = h.calls_to(res_start_file_load);
        const auto mode = h.writes_in(gv_main + main_rec::game_mode, gv_main + main_rec::game_mode + 2);
        ASSERT_EQ(loads.size(), 1u);
        ASSERT_FALSE(mode.empty());
        EXPECT_LT(mode.back().seq, loads[0].seq);
        EXPECT_EQ(mode.back().value, 3u);
        ASSERT_EQ(loader->loads.size(), 1u);
        EXPECT_EQ(loader->loads[0].name, "NEXT.BIN");
        EXPECT_EQ(services->prepares, 1u);
        EXPECT_EQ(h.read16(gv_main + main_rec::screen_flags) & mv_screen_flag_movie, mv_screen_flag_movie);
    }
    // The stop: the completion routine removed, the stream ended, mute and pause.
    void expect_stop() {
        EXPECT_EQ(dec->callback[1], 0u);
        EXPECT_EQ(dec->callback_sets.back(), (std::pair<uint32_t, uint32_t>{1, 0}));
        EXPECT_EQ(drive->stream_ends, 1u);
        EXPECT_FALSE(drive->streaming);
        const auto issued = drive->issued();
        ASSERT_GE(issued.size(), 2u);
        EXPECT_EQ(std::vector<uint32_t>(issued.end() - 2, issued.end()), (std::vector<uint32_t>{mv_cd_mute, mv_cd_pause}));
    }

    std::shared_ptr<FrameService> frames;
    std::shared_ptr<Vram> vram;
    std::shared_ptr<GpuSetupService> gpu;
    std::shared_ptr<DiscDrive> drive;
    std::shared_ptr<LoadService> loader;
    std::shared_ptr<MovieServices> services;
    std::shared_ptr<DisplayService> display;
    std::shared_ptr<MotionDecoder> dec;
    std::shared_ptr<MovieCompletion> completion;
    std::map<uint32_t, std::function<void()>> events;
    uint32_t begun = 0;
    psxhost::Recorded<Shown> shown() const { return shown_at(*frames, kDispEnv); }
    std::vector<uint32_t> decoded_when_shown;
};

TEST_F(MovieFlow, FromEntryToExitTheMovieEndsAtFrame3790) {
    set_up({"to frame 3790", {3786, 3787, 3788, 3789, 3790, 3791}, {}});
    h.call(mv_root);
    expect_exit();

    // Start: the movie file looked up, the decoder reset with both table blocks through
    // channel 0, the completion routine installed, the stream started at the file.
    EXPECT_EQ(drive->lookups, (std::vector<std::string>{"MOVIE.STR"}));
    EXPECT_EQ(dec->callback_resets, 1u);
    ASSERT_GE(dec->commands.size(), 2u);
    EXPECT_EQ(dec->commands[0].word, 0x40000001u);
    EXPECT_EQ(dec->commands[1].word, 0x60000000u);
    for (uint32_t i = 0; i < dec_table_words; ++i) {
        EXPECT_EQ(dec->commands[0].params[i], 0x01010101 * (i + 1));
        EXPECT_EQ(dec->commands[1].params[i], 0x10001 * (i + 7));
    }
    const auto ch0 = dec->runs_of(0);
    ASSERT_GE(ch0.size(), 2u);
    EXPECT_EQ(ch0[0].addr, gv_dec_quant_words);
    EXPECT_EQ(ch0[1].addr, gv_dec_scale_words);
    EXPECT_EQ(dec->callback_sets.front(), (std::pair<uint32_t, uint32_t>{1, mv_slice_done}));
    EXPECT_EQ(drive->ring, kRing);
    EXPECT_EQ(drive->ring_sectors, 32u);
    EXPECT_EQ(drive->stream_starts, (std::vector<uint32_t>{mv_stream_read_mode}));
    EXPECT_EQ(drive->mode, mv_drive_mode);
    EXPECT_EQ(h.calls_to(mv_table_unpack).size(), 1u);
    EXPECT_EQ(h.calls_to(mv_table_unpack)[0].arg(0), kTableBuf);
    const auto issued = drive->issued();
    EXPECT_EQ(std::vector<uint32_t>(issued.begin(), issued.begin() + 3),
              (std::vector<uint32_t>{mv_cd_set_pos, mv_cd_set_mode, mv_cd_demute}));

    // Each decode is sent from the input buffer the fetch before filled, in turn.
    ASSERT_EQ(ch0.size(), 2u + 4);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ch0[2 + i].addr, (i % 2 == 0 ? kIn1 : kIn0) + 4);
        EXPECT_EQ(ch0[2 + i].words, kWords);
    }

    // Four frames decoded and shown, alternately from area 0 (y 0) and area 1 (y 240), 320
    // pixels in 24 bits; frame 3790 fetched and unpacked but never shown.
    EXPECT_EQ(decoded(), (std::vector<uint32_t>{3786, 3787, 3788, 3789}));
    EXPECT_EQ(shown_ys(), (std::vector<int16_t>{0, 240, 0, 240}));
    for (const Shown& s : shown()) {
        EXPECT_EQ(s.w, 320);
        EXPECT_EQ(s.h, 240);
        EXPECT_EQ(s.color24, 1u);
    }
    EXPECT_EQ(decoded_when_shown, (std::vector<uint32_t>{3, 4, 5, 6})) << "each frame is shown after its decode";
    EXPECT_EQ(display->enabled, (std::vector<uint32_t>{1, 1, 1, 1}));
    EXPECT_EQ(drive->handed, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(drive->freed, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
    const uint32_t last_buf = h.read32(gv_movie + movie_rec::in_buf + 4 * h.read32(gv_movie + movie_rec::in_index));
    EXPECT_EQ(h.read32(last_buf + 4) >> 16, 3790u) << "frame 3790 is unpacked";
    EXPECT_EQ(h.read32(gv_movie_end), 1u);

    // Each frame: its first slice's output armed by the loop, the other 19 by the completion
    // routine, 2880 words each, into the output buffers in turn; 20 slices placed across the
    // area being filled.
    const auto ch1 = dec->runs_of(1);
    ASSERT_EQ(ch1.size(), 4u * 20);
    for (size_t i = 0; i < ch1.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ch1[i].words, 2880u);
        EXPECT_EQ(ch1[i].addr, i % 2 == 0 ? kOut0 : kOut1);
        EXPECT_TRUE(ch1[i].ended);
    }
    ASSERT_EQ(completion->placed.size(), 4u * 20);
    for (size_t i = 0; i < completion->placed.size(); ++i) {
        const PlacedSlice& p = completion->placed[i];
        EXPECT_EQ(p.x, static_cast<int16_t>(24 * (i % 20)));
        EXPECT_EQ(p.y, (i / 20) % 2 == 0 ? 0 : 240);
        EXPECT_EQ(p.w, 24);
        EXPECT_EQ(p.h, 240);
        EXPECT_EQ(p.first_word, MotionDecoder::output_word(static_cast<uint32_t>(i), 0));
    }
    EXPECT_EQ(completion->frames, 4u);
    EXPECT_TRUE(services->prints.empty());
    expect_stop();

    // The areas: the first frame's size cleared both (480 x 480 at 0, 0) between the two
    // black clears of the root.
    ASSERT_EQ(vram->cleared.size(), 3u);
    EXPECT_EQ(vram->cleared[1].w, 480);
    EXPECT_EQ(vram->cleared[1].h, 480);
    EXPECT_EQ(h.read32(gv_movie_width), 320u);
    EXPECT_EQ(h.read32(gv_movie_height), 240u);
}

class MovieFlowButton : public MovieFlow, public testing::WithParamInterface<uint32_t> {};

TEST_P(MovieFlowButton, StopsTheMovieAfterTheFrameShownWhenItWasPressed) {
    const uint32_t button = GetParam();
    set_up({"a button", {10, 11, 12, 13, 14, 15}, {{2, [this, button] { press(button); }}}});
    h.call(mv_root);
    expect_exit();
    EXPECT_EQ(decoded(), (std::vector<uint32_t>{10, 11}));
    EXPECT_EQ(shown_ys(), (std::vector<int16_t>{0, 240}));
    EXPECT_EQ(h.read32(gv_movie_end), 0u);
    expect_stop();
}
INSTANTIATE_TEST_SUITE_P(StartCrossCircle, MovieFlowButton, testing::Values(0x0800u, 0x0040u, 0x0020u));

TEST_F(MovieFlow, AMissingMovieFileIsAFinishedMovie) {
    h.call(mv_root);
    expect_exit();
    EXPECT_EQ(drive->lookups, (std::vector<std::string>{"MOVIE.STR"}));
    ASSERT_EQ(services->prints.size(), 1u);
    EXPECT_EQ(services->prints[0].format, gv_msg_no_movie);
    EXPECT_TRUE(drive->commands.empty()) << "no drive command";
    EXPECT_TRUE(dec->commands.empty());
    EXPECT_TRUE(dec->callback_sets.empty());
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(vram->cleared.size(), 2u) << "the two black clears only";
}

struct Stall {
    const char* what;
    std::vector<uint16_t> numbers;
    std::vector<DiscDrive::StreamPos> positions;   // res_cd_get_stream_pos's answers (none: the drive's own)
    bool at_file;
    std::vector<uint32_t> decoded;
    friend void PrintTo(const Stall& s, std::ostream* os) { *os << s.what; }
};
class MovieFlowStall : public MovieFlow, public testing::WithParamInterface<Stall> {};

// Frame 2 comes only after one whole fetch without frames (2000 poll calls of 2000 polls
// each): the stream restarts where it reports it is when that frame number is 1..3790,
// else at the movie file's position.
TEST_P(MovieFlowStall, TheStreamIsRestartedAndPlaybackGoesOn) {
    const Stall& c = GetParam();
    h.set_step_limit(40000000);
    // The call trace is off through the frame that fetches frame 2 (4,000,000 polls).
    set_up({c.what, c.numbers, {{2, [this] { h.log_calls(false); }}, {3, [this] { h.log_calls(true); }}}});
    drive->withhold[2] = 4000000;
    drive->stream_positions.assign(c.positions.begin(), c.positions.end());
    h.call(mv_root);
    expect_exit();
    ASSERT_EQ(services->prints.size(), 1u);
    EXPECT_EQ(services->prints[0].format, gv_msg_no_next_frame);
    EXPECT_EQ(services->prints[0].args[0], c.at_file ? 0u : c.numbers[2]);
    EXPECT_EQ(drive->positions_given.size(), 1u);
    EXPECT_EQ(drive->stream_starts.size(), 2u);
    std::vector<uint32_t> targets;   // the positions of the accepted position commands
    for (const CdCommand& cmd : drive->commands) {
        if (cmd.cmd == mv_cd_set_pos && cmd.accepted) targets.push_back(cd_sector_of({cmd.bytes[0], cmd.bytes[1], cmd.bytes[2]}));
    }
    EXPECT_EQ(targets, (std::vector<uint32_t>{kMovieSector, c.at_file ? kMovieSector : frame_sector(2)}));
    EXPECT_EQ(decoded(), c.decoded);
    EXPECT_EQ(shown().size(), c.decoded.size()) << "the frame being decoded is still shown";
    expect_stop();
}
INSTANTIATE_TEST_SUITE_P(
    Restarts, MovieFlowStall,
    testing::Values(Stall{"at its own position", {20, 21, 22, 23, 3790}, {}, false, {20, 21, 22, 23}},
                    Stall{"at the file's position", {3787, 3788, 3789, 3790}, {{kMovieSector + 40, 0}}, true,
                          {3787, 3788, 3789}}));

TEST_F(MovieFlow, AFirstFrameThatDoesNotComeRestartsTheStreamAtTheFile) {
    h.set_step_limit(40000000);
    // The call trace is off until the first frame starts (4,000,000 polls before it).
    set_up({"first frame", {30, 31, 3790}, {{1, [this] { h.log_calls(true); }}}});
    drive->withhold[0] = 4000000;
    h.log_calls(false);
    h.call(mv_root);
    expect_exit();
    ASSERT_EQ(services->prints.size(), 1u);
    EXPECT_EQ(services->prints[0].format, gv_msg_no_first_frame);
    EXPECT_EQ(drive->stream_starts.size(), 2u);
    EXPECT_EQ(drive->target, kMovieSector);
    EXPECT_EQ(decoded(), (std::vector<uint32_t>{30, 31}));
    expect_stop();
}

TEST_F(MovieFlow, ADecoderBusyUntilTheTimeOutIsResetAndTheFrameStillSent) {
    set_up({"busy", {40, 41, 42, 3790},
            {{2, [this] { dec->hold_busy = true; }}, {3, [this] { dec->hold_busy = false; }}}});
    h.call(mv_root);
    expect_exit();
    // The input wait of the second frame's decode start times out: the message with the
    // wait's name, the decoder reset and both channels stopped, requests on again.
    ASSERT_EQ(services->prints.size(), 1u);
    EXPECT_EQ(services->prints[0].format, gv_dec_msg_timeout);
    EXPECT_EQ(services->prints[0].args[0], gv_dec_name_in_wait);
    EXPECT_EQ(dec->control_writes, (std::vector<uint32_t>{dec_ctrl_reset, dec_ctrl_requests_on, dec_ctrl_reset,
                                                          dec_ctrl_requests_on}));
    // The frame is sent after the recovery all the same, and every frame is shown.
    EXPECT_EQ(decoded(), (std::vector<uint32_t>{40, 41, 42}));
    EXPECT_EQ(shown_ys(), (std::vector<int16_t>{0, 240, 0}));
    EXPECT_EQ(completion->frames, 3u);
    expect_stop();
}

TEST_F(MovieFlow, AFrameWhoseEndNeverComesIsSwappedByTheFrameWait) {
    // During the second frame no routine runs at channel 1's end: its slices are never
    // placed and the frame wait times out and ends the frame itself. The write log is off
    // meanwhile (8,388,608 countdown stores).
    set_up({"no completion", {50, 51, 52, 3790},
            {{2, [this] { dec->callback[1] = 0; h.log_writes(false); }},
             {3, [this] { dec->callback[1] = mv_slice_done; h.log_writes(true); }}}});
    h.call(mv_root);
    expect_exit();
    ASSERT_EQ(services->prints.size(), 1u);
    EXPECT_EQ(services->prints[0].format, gv_msg_frame_timeout);
    EXPECT_EQ(decoded(), (std::vector<uint32_t>{50, 51, 52}));
    EXPECT_EQ(shown_ys(), (std::vector<int16_t>{0, 240, 0})) << "the areas alternate all the same";
    EXPECT_EQ(completion->frames, 2u);
    expect_stop();
}

}  // namespace
