// The intermission screen's text centring (0x801383D8), run from the intermission module in
// the reference host with the host's text widths scripted per string: the widths asked for,
// the x answered, and the body's accepted pcs.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/testing/psxhost_gtest.h"
#include "host/resident/text_services.h"

namespace {

using namespace psxhost;

constexpr uint32_t centre = 0x801383D8;
constexpr uint32_t kText = 0x80110000;

class TextCentre : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/intermission.so");
        text = install_text_services(h);
    }
    std::shared_ptr<TextService> text;
};

TEST_F(TextCentre, CentresOnTheWiderOfTheWholeTextAndItsLastLine) {
    struct Case {
        const char* what;
        std::string text;
        std::map<std::string, int32_t> widths;
        std::vector<std::string> asked;
        int32_t x;
    };
    const Case cases[] = {
        {"no line break", "ABCD", {{"ABCD", 80}}, {"ABCD"}, 152},
        {"last line wider", "AB\rCD\rEFGH", {{"AB\rCD\rEFGH", 100}, {"EFGH", 120}}, {"AB\rCD\rEFGH", "EFGH"}, 132},
        {"whole text wider", "ABCDEF\rG", {{"ABCDEF\rG", 200}, {"G", 10}}, {"ABCDEF\rG", "G"}, 92},
        {"equal widths", "AB\rCD", {{"AB\rCD", 40}, {"CD", 40}}, {"AB\rCD", "CD"}, 172},
        {"break first", "\rABC", {{"\rABC", 5}, {"ABC", 60}}, {"\rABC", "ABC"}, 162},
        {"ends with a break", "ABC\r", {{"ABC\r", 60}}, {"ABC\r", ""}, 162},
        {"empty text", "", {{"", 0}}, {""}, 192},
        {"odd negative difference", "W", {{"W", 387}}, {"W"}, -2},
        {"negative, even", "W", {{"W", 386}}, {"W"}, -1},
        {"signed compare", "A\rB", {{"A\rB", 10}, {"B", -5}}, {"A\rB", "B"}, 187},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write_string(kText, c.text);
        text->widths = c.widths;
        text->measured.clear();
        h.set_reg(reg::s0, 0x1010);
        h.set_reg(reg::s1, 0x2020);
        EXPECT_EQ(static_cast<int32_t>(h.call(centre, {kText})), c.x);
        EXPECT_EQ(text->measured, c.asked);
        EXPECT_EQ(h.reg(reg::s0), 0x1010u);
        EXPECT_EQ(h.reg(reg::s1), 0x2020u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(TextCentre, BodyAcceptsTheBlocksAfterItsCalls) {
    const uint32_t accepted[] = {0x801383F0, 0x80138400, 0x80138404, 0x8013840C, 0x80138410,
                                 0x80138424, 0x8013842C, 0x80138438, 0x80138444, 0x80138448};
    for (uint32_t pc : accepted) {
        SCOPED_TRACE(testing::Message() << std::hex << pc);
        expect_body_entry(0x801383F0, pc, true);
        expect_body_entry(0x80138438, pc, true);
    }
    for (uint32_t pc : {0x801383D8u, 0x801383F4u}) {
        SCOPED_TRACE(testing::Message() << std::hex << pc);
        expect_body_entry(0x801383F0, pc, false);
    }
}

}  // namespace
