// The movie playback loop (0x801386FC) with its record set-up (0x801389CC) and frame wait
// (0x80138D70), run from the movieplayer module in the reference host.
//
// Real routines: the loop, the set-up and the frame wait. Stand-ins: the stream start and
// restart (recorded with the position record's bytes), the table unpacker, the frame fetch
// (scripted per call: no frame, or a frame that flips movie_rec.in_index as the fetch does
// and may end the movie or set the slice size), the decoder's start and output start (the
// output start plays the completion routine's part: the frame ends at once, area_index
// flips, the slice goes to the new area's origin, out_index flips), the completion routine's
// removal, and res_set_disp_env (filling the rectangle, with a width it may be told to fill
// differently). The disc drive (the movie file, refusable commands, scripted stream
// positions), res_printf, the frame services (res_begin_frame with the pad script, res_put_disp_env
// keeping the display environment) and the display switches are the host library's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <vector>

#include "guest/records.h"
#include "host/hardware/disc_drive.h"
#include "host/resident/gpu_setup.h"
#include "host/resident/movie_services.h"
#include "playback_fixture.h"

namespace {

using namespace mvtest;

constexpr uint32_t kFrame = kDefaultStackTop - 208;
constexpr uint32_t kDispEnv = kFrame + 24;
constexpr uint32_t kFileRec = kFrame + 144;
constexpr uint32_t kRestartPos = kFrame + 168;
constexpr uint32_t kIn0 = 0x80160000, kIn1 = 0x80170000, kOut0 = 0x80180000, kOut1 = 0x80181000;
constexpr uint32_t kTable = 0x80190000;
constexpr uint32_t kFileSector = 784;                                 // at 00:12:34
constexpr std::array<uint8_t, 4> kFilePos = {0x00, 0x12, 0x34, 0x00};
constexpr uint32_t kStreamSector = 1350;                              // where the stream says it is: 00:20:00
constexpr std::array<uint8_t, 4> kStreamPos = {0x00, 0x20, 0x00, 0x00};
constexpr uint32_t kHeld = gv_input + input_rec::held;
constexpr uint32_t kEdge = gv_input + input_rec::edge;
constexpr uint32_t field(uint32_t f) { return gv_movie + f; }

// One call of the frame fetch.
struct Fetch {
    bool ok = true;
    bool end = false;             // the frame's number ends the movie (gv_movie_end := 1)
    int16_t slice_w = 24, slice_h = 240;
};
Fetch none() { return {false}; }
Fetch last() { return {true, true}; }

class Playback : public MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        frames = install_frame_services(h);
        install_display_services(h);
        drive = install_disc_drive(h);
        install_movie_services(h);
        drive->add_file("MOVIE.STR", kFileSector, {});
        h.write32(gv_movie_buf_ptrs + 0, kIn0);
        h.write32(gv_movie_buf_ptrs + 4, kIn1);
        h.write32(gv_movie_buf_ptrs + 8, kOut0);
        h.write32(gv_movie_buf_ptrs + 12, kOut1);
        h.write32(gv_movie_table_ptr, kTable);
        h.write_string(gv_movie_file_name, "MOVIE.STR");
        // Frame areas and slice sizes as a fetch of 320 x 240 frames leaves them.
        for (uint32_t a : {movie_rec::area, movie_rec::area + movie_rec::area_size}) {
            h.write16(field(a + vram_rect::w), 480);
            h.write16(field(a + vram_rect::h), 240);
        }
        h.stand_in_value(mv_stream_start, 0);
        h.stand_in(mv_stream_restart, [this](Host& host) {
            restarts.push_back(bytes4(host.arg(0)));
            host.ret(1);
        });
        h.stand_in_value(mv_table_unpack, 0);
        h.stand_in(mv_frame_fetch, [this](Host& host) { fetch(host); });
        frames->on_begin = [this](Host& host) {
            const auto pad = pads.empty() ? std::pair<uint32_t, uint32_t>{0, 0} : pads.front();
            if (!pads.empty()) pads.pop_front();
            host.write32(kHeld, pad.first);
            host.write32(kEdge, pad.second);
        };
        h.stand_in_value(mv_dec_start, 0);
        h.stand_in(mv_dec_out_start, [this](Host& host) { complete_frame(host); });
        h.stand_in_value(mv_dec_out_callback, 0);
        h.stand_in_value(res_wait_vsync, 0);
        h.stand_in(res_set_disp_env, [this](Host& host) {
            const uint32_t env = host.arg(0);
            host.fill(env, disp_env_rec_size, 0xEE);
            host.write16(env + 0, host.arg(1));
            host.write16(env + 2, host.arg(2));
            host.write16(env + disp_env_rec::w, fill_width ? *fill_width : host.arg(3));
            host.write16(env + 6, host.arg(4));
        });
    }

    static constexpr uint32_t disp_env_rec_size = 20;

    std::array<uint8_t, 4> bytes4(uint32_t addr) {
        std::array<uint8_t, 4> b{};
        const auto v = h.read_bytes(addr, 4);
        std::copy(v.begin(), v.end(), b.begin());
        return b;
    }
    void fetch(Host& host) {
        const Fetch f = fetches.empty() ? last() : fetches.front();
        if (!fetches.empty()) fetches.pop_front();
        if (!f.ok) {
            host.ret(0xFFFFFFFF);
            return;
        }
        const uint32_t idx = host.read32(field(movie_rec::in_index));
        host.write32(field(movie_rec::in_index), idx == 0 ? 1 : 0);
        host.write16(field(movie_rec::slice + vram_rect::w), static_cast<uint16_t>(f.slice_w));
        host.write16(field(movie_rec::slice + vram_rect::h), static_cast<uint16_t>(f.slice_h));
        if (f.end) host.write32(gv_movie_end, 1);
        host.ret(0);
    }
    // The completion routine's part, done at once: the frame is in VRAM.
    void complete_frame(Host& host) {
        const uint32_t area = host.read32(field(movie_rec::area_index)) == 0 ? 1 : 0;
        host.write32(field(movie_rec::area_index), area);
        const uint32_t origin = field(movie_rec::area + movie_rec::area_size * area);
        host.write16(field(movie_rec::slice + vram_rect::x), host.read16(origin + vram_rect::x));
        host.write16(field(movie_rec::slice + vram_rect::y), host.read16(origin + vram_rect::y));
        host.write32(field(movie_rec::out_index), host.read32(field(movie_rec::out_index)) ^ 1);
        host.write32(field(movie_rec::frame_done), 1);
    }
    uint32_t play() { return h.call(mv_play); }
    // A fresh run of the loop within one test.
    void fresh() {
        h.clear_records();
        frames->disp_envs_put.clear();
        restarts.clear();
        h.write32(gv_movie_end, 0);
    }

    std::deque<Fetch> fetches;
    std::deque<std::pair<uint32_t, uint32_t>> pads;       // held, edge at each res_begin_frame
    std::shared_ptr<DiscDrive> drive;
    std::optional<uint16_t> fill_width;
    psxhost::Recorded<Shown> shown() const { return shown_at(*frames, kDispEnv); }
    std::shared_ptr<FrameService> frames;
    std::vector<std::array<uint8_t, 4>> restarts;
};

TEST_F(Playback, AMissingFileYieldsOneLineAndNothingElse) {
    drive->find_misses = 1;
    h.write32(gv_movie_end, 7);
    h.set_reg(reg::s0, 0x10101010);
    h.set_reg(reg::s5, 0x15151515);
    EXPECT_EQ(play(), 0u);
    expect_calls(guest_calls(h), {{res_cd_find_file, {kFileRec, gv_movie_file_name}}, {res_printf, {gv_msg_no_movie}}},
                 "missing file");
    EXPECT_TRUE(h.writes_in(gv_movie, gv_movie + movie_rec::size).empty()) << "movie_rec is not set up";
    EXPECT_EQ(h.read32(gv_movie_end), 7u);
    EXPECT_EQ(h.reg(reg::s0), 0x10101010u);
    EXPECT_EQ(h.reg(reg::s5), 0x15151515u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Playback, PlaysFrameByFrameUntilTheLastFrameIsFetchedThenStops) {
    fetches = {Fetch{}, Fetch{}, Fetch{}, last()};
    for (uint32_t r = reg::s0; r <= reg::s5; ++r) h.set_reg(r, 0x0A000000 + r);
    h.write32(field(movie_rec::frame_done), 1);   // as a movie before left it: the set-up clears it
    EXPECT_EQ(play(), 0u);

    const std::vector<Expect> iteration = {
        {res_begin_frame, {0}},    {mv_dec_start},        {mv_dec_out_start},         {mv_frame_fetch, {gv_movie}},
        {mv_frame_wait, {gv_movie, 0}}, {res_wait_vsync, {4}}, {res_set_disp_env},     {res_put_disp_env, {kDispEnv}},
        {res_set_display_enabled, {1}},
    };
    std::vector<Expect> want = {
        {res_cd_find_file, {kFileRec, gv_movie_file_name}},
        {mv_rec_setup, {gv_movie, 0, 0, 0, 240}},
        {mv_stream_start, {kFileRec, mv_slice_done}},
        {mv_table_unpack, {kTable}},
        {res_cd_command_wait, {mv_cd_demute, 0, 0}},
        {mv_frame_fetch, {gv_movie}},
    };
    for (int i = 0; i < 3; ++i) want.insert(want.end(), iteration.begin(), iteration.end());
    want.insert(want.end(), {{mv_dec_out_callback, {0}},
                             {res_cd_end_stream},
                             {res_cd_command_wait, {mv_cd_mute, 0, 0}},
                             {res_cd_command_wait, {mv_cd_pause, 0, 0}}});
    expect_calls(guest_calls(h), want, "three frames");

    // The decoder gets the frame fetched last; the slice goes to the output buffer in turn.
    EXPECT_EQ(args_of(mv_dec_start, 0), (std::vector<uint32_t>{kIn1, kIn0, kIn1}));
    EXPECT_EQ(args_of(mv_dec_start, 1), (std::vector<uint32_t>{3, 3, 3}));
    EXPECT_EQ(args_of(mv_dec_out_start, 0), (std::vector<uint32_t>{kOut0, kOut1, kOut0}));
    EXPECT_EQ(args_of(mv_dec_out_start, 1), (std::vector<uint32_t>{2880, 2880, 2880}));
    // The area just completed is shown: area 0 at y 0 first, then area 1 at y 240.
    ASSERT_EQ(shown().size(), 3u);
    const int16_t ys[] = {0, 240, 0};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown()[i].x, 0);
        EXPECT_EQ(shown()[i].y, ys[i]);
        EXPECT_EQ(shown()[i].w, 320);
        EXPECT_EQ(shown()[i].h, 240);
        EXPECT_EQ(shown()[i].color24, 1u);
    }
    for (const CallRecord& c : h.calls_to(res_set_disp_env)) {
        EXPECT_EQ(c.arg(0), kDispEnv);
        EXPECT_EQ(c.arg(1), 0u);
        EXPECT_EQ(c.arg(3), 480u);
        EXPECT_EQ(c.arg(4), 240u);
    }
    EXPECT_EQ(h.read32(field(movie_rec::frame_done)), 0u) << "the frame wait clears the flag";
    for (uint32_t r = reg::s0; r <= reg::s5; ++r) EXPECT_EQ(h.reg(r), 0x0A000000 + r);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Playback, TheRecordSetUpPlacesTheAreasAndTakesTheBuffers) {
    constexpr uint32_t rec = 0x801A0000;
    h.fill(rec, movie_rec::size + 8, 0x77);
    h.call(mv_rec_setup, {rec, 0x11, 0xFF22, 0x33, 0x8044});
    const struct {
        uint32_t off, width, value;
    } want[] = {
        {movie_rec::in_buf, 4, kIn0},
        {movie_rec::in_buf + 4, 4, kIn1},
        {movie_rec::in_index, 4, 0},
        {movie_rec::out_buf, 4, kOut0},
        {movie_rec::out_buf + 4, 4, kOut1},
        {movie_rec::out_index, 4, 0},
        {movie_rec::area + vram_rect::x, 2, 0x11},
        {movie_rec::area + vram_rect::y, 2, 0xFF22},
        {movie_rec::area + vram_rect::w, 2, 0x7777},
        {movie_rec::area + vram_rect::h, 2, 0x7777},
        {movie_rec::area + 8 + vram_rect::x, 2, 0x33},
        {movie_rec::area + 8 + vram_rect::y, 2, 0x8044},
        {movie_rec::area + 8 + vram_rect::w, 2, 0x7777},
        {movie_rec::area + 8 + vram_rect::h, 2, 0x7777},
        {movie_rec::area_index, 4, 0},
        {movie_rec::slice + vram_rect::x, 2, 0x11},
        {movie_rec::slice + vram_rect::y, 2, 0xFF22},
        {movie_rec::slice + vram_rect::w, 2, 24},
        {movie_rec::slice + vram_rect::h, 2, 0x7777},
        {movie_rec::frame_done, 4, 0},
        {movie_rec::size, 4, 0x77777777},
    };
    for (const auto& w : want) {
        SCOPED_TRACE(w.off);
        EXPECT_EQ(w.width == 4 ? h.read32(rec + w.off) : h.read16(rec + w.off), w.value);
    }
    ASSERT_FALSE(h.writes().empty());
    EXPECT_EQ(h.writes().back().addr, rec + movie_rec::area + 8 + vram_rect::y) << "area 1's y is stored last";
}

TEST_F(Playback, TheSliceOutputIsHalfTheSliceAreaRoundedTowardZero) {
    const struct {
        int16_t w, h;
        uint32_t words;
    } cases[] = {
        {24, 240, 2880}, {24, 16, 192}, {3, 5, 7}, {-3, 5, 0xFFFFFFF9}, {24, -1, 0xFFFFFFF4}, {0, 240, 0},
        {0x7FFF, 0x7FFF, 0x1FFF8000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        fresh();
        Fetch f;
        f.slice_w = c.w;
        f.slice_h = c.h;
        fetches = {f, last()};
        play();
        EXPECT_EQ(args_of(mv_dec_out_start, 1), (std::vector<uint32_t>{c.words}));
    }
}

TEST_F(Playback, TheDisplayWidthIsTwoThirdsOfTheFilledWidthRoundedTowardZero) {
    const struct {
        int16_t filled, shown;
    } cases[] = {{480, 320}, {481, 320}, {482, 321}, {3, 2}, {1, 0}, {0, 0}, {-3, -2}, {-4, -2}, {-480, -320},
                 {0x7FFF, 0x5554}, {-0x8000, -0x5555}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filled);
        fresh();
        fill_width = static_cast<uint16_t>(c.filled);
        fetches = {Fetch{}, last()};
        play();
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].w, c.shown);
        EXPECT_EQ(shown()[0].color24, 1u);
    }
}

TEST_F(Playback, StartCrossOrCircleEndTheMovieOnlyWhenNewlyPressedAndHeld) {
    const struct {
        uint32_t held, edge;
        bool stops;
    } cases[] = {
        {0x0800, 0x0800, true},   {0x0040, 0x0040, true},   {0x0020, 0x0020, true},   {0x0860, 0x0800, true},
        {0xFFFF, 0x0020, true},   {0x0800, 0x0000, false},  {0x0000, 0x0800, false},  {0x0800, 0x0040, false},
        {0x0010, 0x0010, false},  {0xF79F, 0xF79F, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.held << " " << c.edge);
        fresh();
        fetches = {Fetch{}, Fetch{}, Fetch{}, last()};
        pads = {{c.held, c.edge}};
        play();
        EXPECT_EQ(shown().size(), c.stops ? 1u : 3u) << "the first frame is always shown";
        EXPECT_EQ(h.calls_to(res_cd_end_stream).size(), 1u);
    }
}

TEST_F(Playback, WithoutAFirstFrameTheStreamRestartsAtTheFilesPositionWithoutLimit) {
    fetches = {none(), none(), none(), Fetch{}, last()};
    play();
    std::vector<Expect> want = {{mv_frame_fetch}};
    for (int i = 0; i < 3; ++i) {
        want.push_back({res_printf, {gv_msg_no_first_frame}});
        want.push_back({mv_stream_restart, {kRestartPos}});
        want.push_back({mv_frame_fetch, {gv_movie}});
    }
    want.push_back({res_begin_frame});
    const auto calls = guest_calls(h);
    ASSERT_GE(calls.size(), 16u);
    expect_calls(std::vector<CallRecord>(calls.begin() + 5, calls.begin() + 16), want, "first frame");
    EXPECT_EQ(restarts, (std::vector<std::array<uint8_t, 4>>(3, kFilePos)));
    EXPECT_EQ(shown().size(), 1u);
}

TEST_F(Playback, AFirstFrameNumberedPastTheEndDoesNotEndTheMovie) {
    fetches = {last(), Fetch{}, Fetch{}, last()};
    play();
    EXPECT_EQ(shown().size(), 3u);
    EXPECT_EQ(h.read32(gv_movie_end), 1u);
}

TEST_F(Playback, WithoutANextFrameTheStreamRestartsWhereItIsOnlyForNumbersOneTo3790) {
    const std::array<uint8_t, 4> supplied = kStreamPos;
    const struct {
        uint32_t n;
        bool at_supplied;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3789, true}, {3790, true}, {3791, false}, {0xFFFFFFFF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        fresh();
        fetches = {Fetch{}, none(), last()};
        drive->stream_positions = {{kStreamSector, c.n}};
        play();
        const auto calls = guest_calls(h);
        ASSERT_GE(calls.size(), 14u);
        expect_calls(std::vector<CallRecord>(calls.begin() + 9, calls.begin() + 14),
                     {{mv_frame_fetch},
                      {res_cd_get_stream_pos, {kRestartPos}},
                      {res_printf, {gv_msg_no_next_frame, c.n}},
                      {mv_stream_restart, {kRestartPos}},
                      {mv_frame_fetch, {gv_movie}}},
                     "next frame");
        EXPECT_EQ(restarts, (std::vector<std::array<uint8_t, 4>>{c.at_supplied ? supplied : kFilePos}));
        EXPECT_EQ(h.calls_to(mv_dec_start).size(), 1u) << "the frame being decoded is not disturbed";
        EXPECT_EQ(shown().size(), 1u);
    }
}

TEST_F(Playback, NextFrameRestartsGoOnWithoutLimit) {
    fetches = {Fetch{}, none(), none(), none(), none(), Fetch{}, last()};
    drive->stream_positions = {{kStreamSector, 5}, {kStreamSector, 0}, {kStreamSector, 4000}, {kStreamSector, 3790}};
    play();
    EXPECT_EQ(args_of(res_printf, 1), (std::vector<uint32_t>{5, 0, 4000, 3790}));
    const std::array<uint8_t, 4> supplied = kStreamPos;
    EXPECT_EQ(restarts, (std::vector<std::array<uint8_t, 4>>{supplied, kFilePos, kFilePos, supplied}));
    EXPECT_EQ(shown().size(), 2u);
}

TEST_F(Playback, DriveCommandsAreIssuedAgainUntilAccepted) {
    drive->refuse = {{mv_cd_demute, 2}, {mv_cd_mute, 1}, {mv_cd_pause, 3}};
    fetches = {last()};
    play();
    EXPECT_EQ(args_of(res_cd_command_wait, 0), (std::vector<uint32_t>{12, 12, 12, 11, 11, 9, 9, 9, 9}));
    const auto calls = guest_calls(h);
    ASSERT_GE(calls.size(), 8u);
    expect_calls(std::vector<CallRecord>(calls.end() - 8, calls.end()),
                 {{mv_dec_out_callback, {0}},
                  {res_cd_end_stream},
                  {res_cd_command_wait, {mv_cd_mute, 0, 0}},
                  {res_cd_command_wait, {mv_cd_mute, 0, 0}},
                  {res_cd_command_wait, {mv_cd_pause, 0, 0}},
                  {res_cd_command_wait, {mv_cd_pause, 0, 0}},
                  {res_cd_command_wait, {mv_cd_pause, 0, 0}},
                  {res_cd_command_wait, {mv_cd_pause, 0, 0}}},
                 "stop");
}

// ---- the frame wait ----

class FrameWait : public Playback {
protected:
    static constexpr uint32_t kWaitFrame = kDefaultStackTop - 40;
    static constexpr uint32_t kCountdown = kWaitFrame + 16;
    void SetUp() override {
        Playback::SetUp();
        h.write16(field(movie_rec::area + vram_rect::x), 0x1234);
        h.write16(field(movie_rec::area + vram_rect::y), 0x8001);
        h.write16(field(movie_rec::area + 8 + vram_rect::x), 0x00F0);
        h.write16(field(movie_rec::area + 8 + vram_rect::y), 0xFFFF);
        h.write16(field(movie_rec::slice + vram_rect::x), 0x4444);
        h.write16(field(movie_rec::slice + vram_rect::y), 0x5555);
    }
};

TEST_F(FrameWait, AFrameAlreadyDoneIsOnlyCleared) {
    h.write32(field(movie_rec::frame_done), 3);
    h.write32(field(movie_rec::area_index), 1);
    h.set_reg(reg::s1, 0x11111111);
    h.set_reg(reg::s2, 0x22222222);
    h.call(mv_frame_wait, {gv_movie, 0});
    EXPECT_EQ(h.read32(field(movie_rec::frame_done)), 0u);
    EXPECT_EQ(h.read32(field(movie_rec::area_index)), 1u);
    EXPECT_TRUE(h.calls_to(res_printf).empty());
    const auto countdown = h.writes_in(kCountdown, kCountdown + 4);
    ASSERT_EQ(countdown.size(), 1u) << "the countdown is set and never run down";
    EXPECT_EQ(countdown[0].value, mv_frame_wait_count);
    EXPECT_EQ(h.reg(reg::s1), 0x11111111u);
    EXPECT_EQ(h.reg(reg::s2), 0x22222222u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(FrameWait, TheCompletionArrivingWhileThePollRunsEndsTheWait) {
    h.write32(field(movie_rec::frame_done), 0);
    h.write32(field(movie_rec::area_index), 1);
    h.schedule(h.cycles() + 3 * kDefaultCyclesPerVblank,
               [this] { h.write32(field(movie_rec::frame_done), 1); });
    h.call(mv_frame_wait, {gv_movie, 0});
    EXPECT_EQ(h.read32(field(movie_rec::frame_done)), 0u);
    EXPECT_EQ(h.read32(field(movie_rec::area_index)), 1u);
    EXPECT_EQ(h.read16(field(movie_rec::slice + vram_rect::x)), 0x4444u);
    EXPECT_TRUE(h.calls_to(res_printf).empty());
    const uint32_t left = h.read32(kCountdown);
    EXPECT_GT(left, 0u);
    EXPECT_LT(left, mv_frame_wait_count - 1);
}

// The whole countdown: 0x7FFFFF polls of the flag, then the frame is ended here.
TEST_F(FrameWait, ATimeOutPrintsOnceAndSwapsTheAreasItself) {
    const struct {
        uint32_t index_before, index_after;
        uint16_t x, y;
    } cases[] = {{0, 1, 0x00F0, 0xFFFF}, {5, 0, 0x1234, 0x8001}};
    h.log_writes(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index_before);
        h.clear_records();
        h.write32(field(movie_rec::frame_done), 0);
        h.write32(field(movie_rec::area_index), c.index_before);
        h.call(mv_frame_wait, {gv_movie, 0});
        expect_calls(guest_calls(h), {{res_printf, {gv_msg_frame_timeout}}}, "time-out");
        EXPECT_EQ(h.read32(kCountdown), 0u);
        EXPECT_EQ(h.read32(field(movie_rec::area_index)), c.index_after);
        EXPECT_EQ(h.read16(field(movie_rec::slice + vram_rect::x)), c.x);
        EXPECT_EQ(h.read16(field(movie_rec::slice + vram_rect::y)), c.y);
        EXPECT_EQ(h.read32(field(movie_rec::frame_done)), 0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
