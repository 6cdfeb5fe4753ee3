// The resident text output as the screens use it: a frame's text started, positions set,
// formatted lines and plain strings printed, string widths measured. Every printed line is
// kept with the position it was printed at, its format and the values passed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

struct TextService {
    // The three outputs, each with a position of its own.
    enum class Output {
        Printf,     // res_text_printf at the position of res_text_locate
        PrintfB,    // res_text_printf_b at the position of res_text_locate_b
        Print,      // res_text_print at the position of res_text_at
    };
    struct Line {
        Output output = Output::Printf;
        int32_t x = 0, y = 0;           // the position set for that output when it printed
        uint32_t format = 0;            // guest address of the format (of the string for Print)
        std::string format_text;        // the format (the string) as guest memory held it
        std::vector<uint32_t> values;   // one per conversion of the format, in order
        std::string text;               // the format with the values put in
        uint32_t frame = 0;             // res_begin_text_frame calls before it
    };
    Record<Line> lines{"text lines"};   // every line printed, in order
    uint32_t frames = 0;                // res_begin_text_frame calls

    struct Position {
        int32_t x = 0, y = 0;
    };
    Position locate, locate_b, at;      // positions as last set (0, 0 before any)

    // res_text_end: one character code with its attribute, output at the position of
    // res_text_at.
    struct Char {
        uint32_t code = 0, attribute = 0;
        Position at;                    // the position res_text_at set last
        uint32_t frame = 0;             // res_begin_text_frame calls before it
    };
    Record<Char> chars{"text characters"};  // every character output, in order

    // res_text_width_b: the width answered for a string (by its text), else `default_width`
    // per character.
    std::map<std::string, int32_t> widths;
    int32_t default_width = 8;
    Record<std::string> measured{"strings measured"};  // every string measured, in order

    // The lines printed through one output, in order.
    Recorded<Line> printed(Output output) const;
};

// Registers stand-ins for
//   res_begin_text_frame  counted in `frames`; v0 = 0
//   res_text_locate       a0 = x, a1 = y (signed): the position of the next res_text_printf
//   res_text_locate_b     a0 = x, a1 = y (signed): the position of the next res_text_printf_b
//   res_text_printf       a0 = format; its values a1, a2, a3, then sp+16, sp+20, ... (one
//                         per conversion of the format): recorded as a line; v0 = 0
//   res_text_printf_b     a0 = format, a1 = its value (a format takes at most one): recorded
//                         as a line; v0 = 0
//   res_text_at           a0 = x, a1 = y (s16): the position of the next res_text_print
//   res_text_print        a0 = string: recorded as a line (no values); v0 = 0
//   res_text_end          a0 = code, a1 = attribute (a2 = 0): recorded in `chars`; v0 = 0
//   res_text_width_b      a0 = string: recorded in `measured`; v0 = its width (signed)
// Conversions put in: d i u x X c s (a value of %s is the guest address of a string) with
// flags, width and precision; %% is a percent sign.
std::shared_ptr<TextService> install_text_services(Host& h);

}  // namespace psxhost
