#include "host/standins/stage1.h"

#include "guest/records.h"
#include "guest/stage1/records.h"

namespace psxhost {
namespace {

constexpr uint32_t select_ctl_anim = 0x801406F8;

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
    if (!h.export_at(select_ctl_anim)) {
        h.stand_in(
            select_ctl_anim,
            [](Host& host) {
                if (select_anim(host, seq_ctl + seq_ctl_rec::anim, seq_ctl + seq_ctl_rec::anim_frame,
                                seq_ctl + seq_ctl_rec::anim_table, host.arg(0))) {
                    host.guest_write(seq_ctl + seq_ctl_rec::anim_running, 1, 1);
                    host.guest_write(seq_ctl + seq_ctl_rec::anim_hold, 1, 0);
                }
            },
            "func_801406F8");
    }
}

}  // namespace psxhost
