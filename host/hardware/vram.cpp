#include "host/hardware/vram.h"

#include "guest/resident.h"

namespace psxhost {

namespace {

VramRect rect_at(Host& h, uint32_t addr) {
    VramRect r;
    r.x = static_cast<int16_t>(h.read16(addr));
    r.y = static_cast<int16_t>(h.read16(addr + 2));
    r.w = static_cast<int16_t>(h.read16(addr + 4));
    r.h = static_cast<int16_t>(h.read16(addr + 6));
    return r;
}

size_t pixels(const VramRect& r) { return r.w <= 0 || r.h <= 0 ? 0 : size_t(r.w) * size_t(r.h); }

}  // namespace

uint16_t vram_pixel(uint32_t r, uint32_t g, uint32_t b) {
    return static_cast<uint16_t>(((r & 0xFF) >> 3) | (((g & 0xFF) >> 3) << 5) | (((b & 0xFF) >> 3) << 10));
}

void Vram::fill(const VramRect& r, uint16_t v) {
    if (pixels(r) == 0) return;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) set(r.x + x, r.y + y, v);
}

std::vector<uint16_t> Vram::read(const VramRect& r) const {
    std::vector<uint16_t> out;
    out.reserve(pixels(r));
    if (pixels(r) == 0) return out;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) out.push_back(at(r.x + x, r.y + y));
    return out;
}

void Vram::write(const VramRect& r, const std::vector<uint16_t>& px) {
    if (pixels(r) == 0) return;
    size_t i = 0;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) set(r.x + x, r.y + y, i < px.size() ? px[i++] : 0);
}

std::shared_ptr<Vram> install_vram(Host& h) {
    auto vram = std::make_shared<Vram>();
    h.stand_in(
        res_store_image,
        [vram](Host& host) {
            const VramRect r = rect_at(host, host.arg(0));
            std::vector<uint16_t> px = vram->read(r);
            if (px.size() % 2 != 0) px.push_back(0);
            std::vector<uint8_t> bytes(px.size() * 2);
            for (size_t i = 0; i < px.size(); ++i) {
                bytes[2 * i] = static_cast<uint8_t>(px[i]);
                bytes[2 * i + 1] = static_cast<uint8_t>(px[i] >> 8);
            }
            if (!bytes.empty()) host.write_bytes(host.arg(1), bytes.data(), bytes.size());
            host.ret(0);
        },
        "res_store_image");
    auto load = [vram](Host& host) {
        const VramRect r = rect_at(host, host.arg(0));
        const size_t n = pixels(r);
        const std::vector<uint8_t> bytes = host.read_bytes(host.arg(1), (n + 1) / 2 * 4);
        std::vector<uint16_t> px(n);
        for (size_t i = 0; i < n; ++i) px[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        vram->write(r, px);
        host.ret(0);
    };
    h.stand_in(res_load_image, load, "res_load_image");
    h.stand_in(res_load_image_b, load, "res_load_image_b");
    h.stand_in(
        res_move_image,
        [vram](Host& host) {
            VramRect r = rect_at(host, host.arg(0));
            const std::vector<uint16_t> px = vram->read(r);
            r.x = static_cast<int16_t>(host.arg(1));
            r.y = static_cast<int16_t>(host.arg(2));
            vram->write(r, px);
            host.ret(0);
        },
        "res_move_image");
    auto clear = [vram](Host& host) {
        const VramRect r = rect_at(host, host.arg(0));
        vram->cleared.push_back(r);
        vram->fill(r, vram_pixel(host.arg(1), host.arg(2), host.arg(3)));
        host.ret(0);
    };
    h.stand_in(res_clear_vram_rect, clear, "res_clear_vram_rect");
    h.stand_in(res_clear_vram_rect_b, clear, "res_clear_vram_rect_b");
    return vram;
}

}  // namespace psxhost
