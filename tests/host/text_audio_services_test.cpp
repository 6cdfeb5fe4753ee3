// The host's stand-ins for the resident text output (host/resident/text_services.h) and sound
// routines (host/resident/audio_services.h).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "guest/resident.h"
#include "host/resident/audio_services.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/text_services.h"

namespace psxhost {
namespace {

constexpr uint32_t kFormat = 0x80180000, kString = 0x80180100, kInfoA = 0x80180200, kInfoB = 0x80180204;

class TextServices : public HostTest {
protected:
    void SetUp() override { text = install_text_services(h); }
    std::shared_ptr<TextService> text;
};

TEST_F(TextServices, PrintfTakesOneValuePerConversionAndPutsThemIn) {
    struct Case {
        std::string format;
        std::vector<uint32_t> args;          // a1.. (fifth and later on the stack)
        std::vector<uint32_t> values;
        std::string text;
    };
    const Case cases[] = {
        {"TITLE", {7, 8}, {}, "TITLE"},                                         // no conversion: no value
        {"%d %d %d %d", {1, 0xFFFFFFFE, 3, 400}, {1, 0xFFFFFFFE, 3, 400}, "1 -2 3 400"},   // fourth from sp+16
        {"ID %03d %x %X 100%%", {5, 0xAB, 0xCD}, {5, 0xAB, 0xCD}, "ID 005 ab CD 100%"},
        {"%-4s|%c%lu", {kString, 'Q', 9}, {kString, 'Q', 9}, "ab  |Q9"},         // %s reads the guest string
        {"50%", {1}, {}, "50%"},                                                // a lone '%' stays text
    };
    h.write_string(kString, "ab");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        text->lines.clear();
        h.write_string(kFormat, c.format);
        std::vector<uint32_t> args{kFormat};
        args.insert(args.end(), c.args.begin(), c.args.end());
        h.call(res_text_locate, {130, 0xFFFFFFF6});
        h.call(res_text_printf, args);
        ASSERT_EQ(text->lines.size(), 1u);
        const TextService::Line& l = text->lines[0];
        EXPECT_EQ(l.output, TextService::Output::Printf);
        EXPECT_EQ(l.x, 130);
        EXPECT_EQ(l.y, -10);
        EXPECT_EQ(l.format, kFormat);
        EXPECT_EQ(l.format_text, c.format);
        EXPECT_EQ(l.values, c.values);
        EXPECT_EQ(l.text, c.text);
    }
}

TEST_F(TextServices, EachOutputKeepsItsOwnPositionAndFrame) {
    h.write_string(kFormat, "%s");
    h.write_string(kString, "NAME");
    h.call(res_begin_text_frame);
    h.call(res_text_locate, {1, 2});
    h.call(res_text_locate_b, {100, 40});
    h.call(res_text_at, {0xFFFFFFFF, 0xFFFFFFFF});   // s16: -1 and -1
    h.call(res_begin_text_frame);
    h.call(res_text_printf_b, {kFormat, kString, 99});   // one value at most: a1
    h.call(res_text_print, {kString});
    h.call(res_text_printf, {kString});
    h.call(res_text_end, {0x104, 0x1F0, 0});       // a character at the position of res_text_at
    EXPECT_EQ(text->frames, 2u);
    ASSERT_EQ(text->chars.size(), 1u);
    EXPECT_EQ(text->chars[0].code, 0x104u);
    EXPECT_EQ(text->chars[0].attribute, 0x1F0u);
    EXPECT_EQ(text->chars[0].at.x, -1);
    EXPECT_EQ(text->chars[0].at.y, -1);
    EXPECT_EQ(text->chars[0].frame, 2u);
    ASSERT_EQ(text->lines.size(), 3u);
    struct Want {
        TextService::Output output;
        int32_t x, y;
        std::vector<uint32_t> values;
        std::string text;
    };
    const Want want[] = {
        {TextService::Output::PrintfB, 100, 40, {kString}, "NAME"},
        {TextService::Output::Print, -1, -1, {}, "NAME"},
        {TextService::Output::Printf, 1, 2, {}, "NAME"},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text->lines[i].output, want[i].output);
        EXPECT_EQ(text->lines[i].x, want[i].x);
        EXPECT_EQ(text->lines[i].y, want[i].y);
        EXPECT_EQ(text->lines[i].values, want[i].values);
        EXPECT_EQ(text->lines[i].text, want[i].text);
        EXPECT_EQ(text->lines[i].frame, 2u);
    }
    EXPECT_EQ(text->printed(TextService::Output::Print).size(), 1u);
}

TEST_F(TextServices, WidthIsScriptedPerStringElsePerCharacter) {
    text->widths["WIDE"] = -3;
    text->default_width = 12;
    const std::pair<std::string, uint32_t> cases[] = {{"WIDE", 0xFFFFFFFD}, {"abc", 36}, {"", 0}};
    for (const auto& [s, w] : cases) {
        SCOPED_TRACE(s);
        h.write_string(kString, s);
        EXPECT_EQ(h.call(res_text_width_b, {kString}), w);
    }
    EXPECT_EQ(text->measured, (std::vector<std::string>{"WIDE", "abc", ""}));
}

class AudioServices : public HostTest {
protected:
    void SetUp() override { audio = install_audio_services(h); }
    std::shared_ptr<AudioService> audio;
};

TEST_F(AudioServices, PlayAnswersTheScriptThenTheDefault) {
    audio->play_results = {5, 0xFFFFFFFF};
    audio->play_otherwise = 2;
    std::vector<uint32_t> got;
    for (uint32_t id : {10u, 11u, 12u, 13u}) got.push_back(h.call(res_play_sound, {id}));
    EXPECT_EQ(got, (std::vector<uint32_t>{5, 0xFFFFFFFF, 2, 2}));
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{10, 11, 12, 13}));
}

TEST_F(AudioServices, SoundInfoFillsBothWordsAsGuestWrites) {
    audio->sound_info = [](uint32_t id) { return AudioService::SoundInfo{id * 3, 0xFFFFFF00u + id}; };
    h.write32(kInfoA, 0x11111111);
    h.write32(kInfoB, 0x22222222);
    h.call(res_get_sound_info, {7, kInfoA, kInfoB});
    EXPECT_EQ(h.read32(kInfoA), 21u);
    EXPECT_EQ(h.read32(kInfoB), 0xFFFFFF07u);
    EXPECT_EQ(h.writes_in(kInfoA, kInfoB + 4).size(), 2u);
    EXPECT_EQ(audio->info_ids, std::vector<uint32_t>{7});
}

TEST_F(AudioServices, LoopingSoundsGetHandlesAndStopByHandle) {
    const uint32_t a = h.call(res_start_sound, {0, 0x50});
    const uint32_t b = h.call(res_start_sound, {1, 0x51});
    EXPECT_NE(a, b);
    h.call(res_stop_sound, {0x50, a});
    EXPECT_EQ(audio->running(), std::vector<uint32_t>{b});
    h.call(res_stop_sound, {0x50, b});   // another sound's handle stops nothing
    EXPECT_EQ(audio->running(), std::vector<uint32_t>{b});
    ASSERT_EQ(audio->loops_started.size(), 2u);
    EXPECT_EQ(audio->loops_started[1].mode, 1u);
    EXPECT_EQ(audio->loops_started[1].id, 0x51u);
    EXPECT_EQ(audio->loops_stopped.size(), 2u);
}

// A test chooses the first handle, 0 included; handle 0 is stopped like any other.
TEST_F(AudioServices, LoopingHandlesCountUpFromTheHandleATestSets) {
    const std::pair<uint32_t, std::vector<uint32_t>> cases[] = {{0, {0, 1}}, {0xFFFFFFFF, {0xFFFFFFFF, 0}}};
    for (const auto& [first, handles] : cases) {
        SCOPED_TRACE(first);
        audio->loops_started.clear();
        audio->loops_stopped.clear();
        audio->next_handle = first;
        std::vector<uint32_t> got;
        for (uint32_t id : {0x60u, 0x61u}) got.push_back(h.call(res_start_sound, {1, id}));
        EXPECT_EQ(got, handles);
        h.call(res_stop_sound, {0x60, handles[0]});
        EXPECT_EQ(audio->running(), std::vector<uint32_t>{handles[1]});
    }
}

TEST_F(AudioServices, OtherCallsAreRecorded) {
    h.call(res_audio_init);
    h.call(res_audio_stop, {1});
    h.call(res_set_audio_param, {127, 48});
    h.call(res_run_select_hook, {0});
    EXPECT_EQ(audio->inits, 1u);
    EXPECT_EQ(audio->stops, std::vector<uint32_t>{1});
    ASSERT_EQ(audio->params.size(), 1u);
    EXPECT_EQ(audio->params[0].a0, 127u);
    EXPECT_EQ(audio->params[0].a1, 48u);
    EXPECT_EQ(audio->select_hooks, std::vector<uint32_t>{0});
}

}  // namespace
}  // namespace psxhost
