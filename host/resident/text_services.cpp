#include "host/resident/text_services.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "guest/resident.h"
#include "host/resident/resident.h"

namespace psxhost {
namespace {

// One conversion of a format: its text from '%' to the conversion letter.
struct Conversion {
    std::string directive;   // "%-4d": flags, width, precision and letter (length letters dropped)
    char letter = 0;
};

// The conversions of a format in order (%% is none), and the pieces of text between them.
void split_format(std::string_view format, std::vector<std::string>& pieces, std::vector<Conversion>& convs) {
    std::string piece;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            piece += format[i];
            continue;
        }
        size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {
            piece += '%';
            i = j;
            continue;
        }
        Conversion c;
        c.directive = "%";
        while (j < format.size() && std::string_view("-+ #0123456789.").find(format[j]) != std::string_view::npos)
            c.directive += format[j++];
        while (j < format.size() && (format[j] == 'l' || format[j] == 'h')) ++j;
        if (j >= format.size()) {   // a '%' without a conversion letter stays text
            piece += format.substr(i);
            break;
        }
        c.letter = format[j];
        c.directive += c.letter;
        pieces.push_back(piece);
        piece.clear();
        convs.push_back(c);
        i = j;
    }
    pieces.push_back(piece);
}

std::string put_in(Host& host, const Conversion& c, uint32_t value) {
    char buf[512];
    switch (c.letter) {
        case 'd':
        case 'i':
            std::snprintf(buf, sizeof buf, c.directive.c_str(), static_cast<int>(static_cast<int32_t>(value)));
            return buf;
        case 'u':
        case 'x':
        case 'X':
            std::snprintf(buf, sizeof buf, c.directive.c_str(), static_cast<unsigned>(value));
            return buf;
        case 'c':
            std::snprintf(buf, sizeof buf, c.directive.c_str(), static_cast<int>(value & 0xFF));
            return buf;
        case 's': {
            const std::string s = host.read_string(value, 256);
            std::snprintf(buf, sizeof buf, c.directive.c_str(), s.c_str());
            return buf;
        }
        default:   // a letter the output does not know is printed as it stands
            return c.directive;
    }
}

// Records a line: the format read from guest memory, `max_values` values at most taken by
// `value(i)` (i = 0 for the first), the text with the values put in.
template <typename ValueFn>
void print_line(Host& host, TextService& text, TextService::Output output, TextService::Position pos,
                uint32_t format, size_t max_values, ValueFn value) {
    TextService::Line line;
    line.output = output;
    line.x = pos.x;
    line.y = pos.y;
    line.format = format;
    line.format_text = host.read_string(format, 256);
    line.frame = text.frames;
    if (output == TextService::Output::Print) {
        line.text = line.format_text;
    } else {
        std::vector<std::string> pieces;
        std::vector<Conversion> convs;
        split_format(line.format_text, pieces, convs);
        line.text = pieces[0];
        for (size_t i = 0; i < convs.size(); ++i) {
            if (i < max_values) {
                line.values.push_back(value(i));
                line.text += put_in(host, convs[i], line.values.back());
            }
            line.text += pieces[i + 1];
        }
    }
    text.lines.push_back(std::move(line));
    host.ret(0);
}

}  // namespace

Recorded<TextService::Line> TextService::printed(Output output) const {
    Recorded<Line> out{"text lines of the output"};
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out), [output](const Line& l) { return l.output == output; });
    return out;
}

std::shared_ptr<TextService> install_text_services(Host& h) {
    auto text = std::make_shared<TextService>();
    using Output = TextService::Output;
    h.stand_in(
        res_begin_text_frame,
        [text](Host& host) {
            ++text->frames;
            host.ret(0);
        },
        "res_begin_text_frame");
    h.stand_in(
        res_text_locate,
        [text](Host& host) {
            text->locate = {static_cast<int32_t>(host.arg(0)), static_cast<int32_t>(host.arg(1))};
            host.ret(0);
        },
        "res_text_locate");
    h.stand_in(
        res_text_locate_b,
        [text](Host& host) {
            text->locate_b = {static_cast<int32_t>(host.arg(0)), static_cast<int32_t>(host.arg(1))};
            host.ret(0);
        },
        "res_text_locate_b");
    h.stand_in(
        res_text_at,
        [text](Host& host) {
            text->at = {static_cast<int16_t>(host.arg(0)), static_cast<int16_t>(host.arg(1))};
            host.ret(0);
        },
        "res_text_at");
    h.stand_in(
        res_text_printf,
        [text](Host& host) {
            print_line(host, *text, Output::Printf, text->locate, host.arg(0), SIZE_MAX,
                       [&host](size_t i) { return host.arg(static_cast<unsigned>(i + 1)); });
        },
        "res_text_printf");
    h.stand_in(
        res_text_printf_b,
        [text](Host& host) {
            print_line(host, *text, Output::PrintfB, text->locate_b, host.arg(0), 1, [&host](size_t) { return host.arg(1); });
        },
        "res_text_printf_b");
    h.stand_in(
        res_text_print,
        [text](Host& host) {
            print_line(host, *text, Output::Print, text->at, host.arg(0), 0, [](size_t) { return 0u; });
        },
        "res_text_print");
    h.stand_in(
        res_text_end,
        [text](Host& host) {
            text->chars.push_back({host.arg(0), host.arg(1), text->at, text->frames});
            host.ret(0);
        },
        "res_text_end");
    h.stand_in(
        res_text_width_b,
        [text](Host& host) {
            const std::string s = host.read_string(host.arg(0), 256);
            text->measured.push_back(s);
            auto it = text->widths.find(s);
            const int32_t w = it != text->widths.end() ? it->second : text->default_width * static_cast<int32_t>(s.size());
            host.ret(static_cast<uint32_t>(w));
        },
        "res_text_width_b");
    return text;
}

}  // namespace psxhost
