#include "host/standins/stage1.h"

#include "guest/records.h"
#include "guest/stage1/records.h"

namespace psxhost {
namespace {

constexpr uint32_t setup_figures = 0x8013F86C;

// An animation selector: record's u16 index at `anim`, u16 frame at `frame`, table word at `table`.
bool select_anim(Host& h, uint32_t anim, uint32_t frame, uint32_t table, uint32_t n) {
    if (h.guest_read(anim, 2) == n) return false;
    const uint32_t entries = h.guest_read(table, 4);
    h.guest_write(anim, 2, n);
    h.guest_write(frame, 2, h.guest_read(entries + stage_anim_block::entry_size * n + stage_anim_block::first_frame, 2));
    return true;
}

}  // namespace

void install_setpiece1_standins(Host& h) {
    if (!h.export_at(setup_figures)) {
        h.stand_in(
            setup_figures,
            [](Host& host) {
                const uint32_t n = kFigurePackEntry;
                for (uint32_t k = 0; k < stage_figure_count; ++k) {
                    const uint32_t fig = stage_figure(k);
                    // Pack entry 8, bound as the scene library binds an entry.
                    const uint32_t pack = host.guest_read(gv_main + main_rec::res_pack, 4);
                    const uint32_t entry = pack + host.guest_read(pack + res_pack_table_off, 4) + stage_pack_entry::size * n;
                    const uint32_t model = pack + host.guest_read(entry + stage_pack_entry::model_off, 4);
                    const uint32_t anims = pack + host.guest_read(entry + stage_pack_entry::anim_off, 4);
                    host.guest_write(gv_stage_pack_models + 4 * n, 4, model);
                    host.guest_write(gv_stage_pack_anims + 4 * n, 4, anims);
                    host.guest_write(fig + stage_figure_rec::anim_table, 4, anims + stage_anim_block::entries);
                    const uint32_t count = host.guest_read(anims + stage_anim_block::count, 2);
                    host.guest_write(fig + stage_figure_rec::model, 4,
                                     anims + stage_anim_block::entries + stage_anim_block::entry_size * count);
                    select_anim(host, fig + stage_figure_rec::anim, fig + stage_figure_rec::anim_frame,
                                fig + stage_figure_rec::anim_table, 0);
                    host.guest_write(fig + stage_figure_rec::home_x, 2, static_cast<uint32_t>(kFigureX[k]) & 0xFFFF);
                    host.guest_write(fig + stage_figure_rec::state, 1, 0);
                    host.guest_write(fig + stage_figure_rec::pos, 4, static_cast<uint32_t>(kFigureX[k]));
                    host.guest_write(fig + stage_figure_rec::pos + 4, 4, static_cast<uint32_t>(kFigureY));
                    host.guest_write(fig + stage_figure_rec::pos + 8, 4, static_cast<uint32_t>(kFigureZ));
                    host.guest_write(fig + stage_figure_rec::timer, 2, 0);
                }
            },
            "func_8013F86C");
    }
}

}  // namespace psxhost
