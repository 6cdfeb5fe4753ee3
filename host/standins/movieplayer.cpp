#include "host/standins/movieplayer.h"

#include "guest/movieplayer/records.h"

namespace psxhost {

namespace {

constexpr uint32_t out_buf = movie_rec::out_buf, out_index = movie_rec::out_index, area = movie_rec::area,
                   area_index = movie_rec::area_index, slice = movie_rec::slice, frame_done = movie_rec::frame_done;
static_assert(kMovieRec == gv_movie && kMovieCompletion == mv_slice_done);

int16_t s16(Host& h, uint32_t addr) { return static_cast<int16_t>(h.guest_read(addr, 2)); }

}  // namespace

std::shared_ptr<MovieCompletion> install_movie_completion(Host& h, std::shared_ptr<MotionDecoder> dec) {
    auto c = std::make_shared<MovieCompletion>();
    h.stand_in(
        kMovieCompletion,
        [c, dec](Host& host) {
            const uint32_t m = kMovieRec;
            const uint32_t out = host.guest_read(m + out_index, 4);
            PlacedSlice p;
            p.x = s16(host, m + slice);
            p.y = s16(host, m + slice + 2);
            p.w = s16(host, m + slice + 4);
            p.h = s16(host, m + slice + 6);
            p.buffer = host.guest_read(m + out_buf + 4 * (out & 1), 4);
            p.first_word = host.guest_read(p.buffer, 4);
            c->placed.push_back(p);

            const uint32_t next = out == 0 ? 1 : 0;
            host.guest_write(m + out_index, 4, next);
            const int32_t x = p.x + p.w;
            host.guest_write(m + slice, 2, static_cast<uint16_t>(x));
            const uint32_t ai = host.guest_read(m + area_index, 4) & 1;
            const uint32_t a = m + area + 8 * ai;
            if (x < s16(host, a) + s16(host, a + 4)) {
                const DecoderRegs& r = dec->regs;
                const uint32_t n = static_cast<uint32_t>(p.w * p.h / 2);
                host.guest_write(r.dma_control, 4, host.guest_read(r.dma_control, 4) | 0x88);
                host.guest_write(r.dma1_ctrl, 4, 0);
                host.guest_write(r.dma1_addr, 4, host.guest_read(m + out_buf + 4 * next, 4));
                host.guest_write(r.dma1_block, 4, (n >> 5) << 16 | 0x20);
                host.guest_write(r.dma1_ctrl, 4, 0x01000200);
            } else {
                ++c->frames;
                const uint32_t other = ai == 0 ? 1 : 0;
                const uint32_t b = m + area + 8 * other;
                host.guest_write(m + frame_done, 4, 1);
                host.guest_write(m + area_index, 4, other);
                host.guest_write(m + slice, 2, host.guest_read(b, 2));
                host.guest_write(m + slice + 2, 2, host.guest_read(b + 2, 2));
            }
            host.ret(0);
        },
        "func_80138AA0");
    return c;
}

void write_decoder_pointer_words(Host& h, const DecoderRegs& regs) {
    const uint32_t words[6] = {regs.dma0_addr, regs.dma0_block, regs.dma0_ctrl,
                               regs.dma1_addr, regs.dma1_block, regs.dma1_ctrl};
    for (uint32_t i = 0; i < 6; ++i) h.write32(gv_dma0_addr_reg + 4 * i, words[i]);
    h.write32(gv_dec_data_reg, regs.dec_data);
    h.write32(gv_dec_ctrl_reg, regs.dec_ctrl);
    h.write32(gv_dma_enable_reg, regs.dma_control);
}

}  // namespace psxhost
