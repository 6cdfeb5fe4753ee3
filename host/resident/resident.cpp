#include "host/resident/resident.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "guest/bios.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/hardware/gte_slots.h"

namespace psxhost {

namespace {

struct Threads {
    ThreadLayout layout;
    std::vector<bool> open;
};

// The open context of a handle, or 0 (with a fault) when the handle names none.
uint32_t open_context(Host& h, const Threads& t, uint32_t handle, const char* who) {
    const uint32_t index = handle & thread_handle_index_mask;
    if (index >= t.open.size() || !t.open[index]) {
        h.fault(std::string(who) + ": no open thread with handle " + hex8(handle));
        return 0;
    }
    return t.layout.threads + thread_ctx_rec::size * index;
}

}  // namespace

namespace {

constexpr double kPi = 3.14159265358979323846;

int32_t fixed_sin(uint32_t angle) {
    return static_cast<int32_t>(std::lround(4096.0 * std::sin(2.0 * kPi * static_cast<double>(angle & 0xFFF) / 4096.0)));
}
int32_t fixed_cos(uint32_t angle) {
    return static_cast<int32_t>(std::lround(4096.0 * std::cos(2.0 * kPi * static_cast<double>(angle & 0xFFF) / 4096.0)));
}

using M3 = int32_t[3][3];

void read_m3(Host& h, uint32_t m, M3& out) {
    for (uint32_t i = 0; i < 9; ++i) out[i / 3][i % 3] = static_cast<int16_t>(h.read16(m + 2 * i));
}
void write_m3(Host& h, uint32_t m, const M3& v) {
    for (uint32_t i = 0; i < 9; ++i) h.write16(m + 2 * i, static_cast<uint32_t>(v[i / 3][i % 3]) & 0xFFFF);
}
// a x b, each element >> 12.
void mul_m3(const M3& a, const M3& b, M3& out) {
    M3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = static_cast<int32_t>((int64_t{a[i][0]} * b[0][j] + int64_t{a[i][1]} * b[1][j] + int64_t{a[i][2]} * b[2][j]) >> 12);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = r[i][j];
}
void read_v3(Host& h, uint32_t v, int32_t out[3]) {
    for (uint32_t i = 0; i < 3; ++i) out[i] = static_cast<int32_t>(h.read32(v + 4 * i));
}
void write_v3(Host& h, uint32_t v, const int32_t in[3]) {
    for (uint32_t i = 0; i < 3; ++i) h.write32(v + 4 * i, static_cast<uint32_t>(in[i]));
}

// m = rot x m for the rotation about one axis (0 x, 1 y, 2 z).
void rotate_axis(Host& h, int axis) {
    const uint32_t angle = h.arg(0), m = h.arg(1);
    const int32_t s = fixed_sin(angle), c = fixed_cos(angle);
    M3 rot = {{4096, 0, 0}, {0, 4096, 0}, {0, 0, 4096}};
    if (axis == 0) { rot[1][1] = c; rot[1][2] = -s; rot[2][1] = s; rot[2][2] = c; }
    if (axis == 1) { rot[0][0] = c; rot[0][2] = s; rot[2][0] = -s; rot[2][2] = c; }
    if (axis == 2) { rot[0][0] = c; rot[0][1] = -s; rot[1][0] = s; rot[1][1] = c; }
    M3 cur;
    read_m3(h, m, cur);
    mul_m3(rot, cur, cur);
    write_m3(h, m, cur);
    h.ret(m);
}

}  // namespace

uint32_t next_scripted(std::deque<uint32_t>& script, uint32_t otherwise) {
    if (script.empty()) return otherwise;
    const uint32_t v = script.front();
    script.pop_front();
    return v;
}

uint64_t isqrt64(uint64_t v) {
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

uint64_t unit_vector(const int32_t v[3], int32_t out[3]) {
    const uint64_t sum = static_cast<uint64_t>(int64_t{v[0]} * v[0]) + static_cast<uint64_t>(int64_t{v[1]} * v[1]) +
                         static_cast<uint64_t>(int64_t{v[2]} * v[2]);
    const int64_t len = static_cast<int64_t>(isqrt64(sum));
    for (int i = 0; i < 3; ++i) out[i] = len == 0 ? 0 : static_cast<int32_t>(int64_t{v[i]} * 4096 / len);
    return sum;
}

// a0 = matrix, a1 = vector (3 words): each element times the vector's component of its
// column (by_row: of its row), in 4.12 fixed point, in place; v0 = a0.
void scale_matrix(Host& host, bool by_row) {
    const uint32_t m = host.arg(0);
    int32_t v[3];
    read_v3(host, host.arg(1), v);
    M3 cur;
    read_m3(host, m, cur);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) cur[i][j] = static_cast<int32_t>((int64_t{cur[i][j]} * v[by_row ? i : j]) >> 12);
    write_m3(host, m, cur);
    host.ret(m);
}

void rotate_matrix_by_angles(Host& host) {
    const uint32_t a = host.arg(0), m = host.arg(1);
    M3 r = {{4096, 0, 0}, {0, 4096, 0}, {0, 0, 4096}};
    for (int axis = 0; axis < 3; ++axis) {
        const uint32_t angle = host.read16(a + 2 * static_cast<uint32_t>(axis));
        const int32_t s = fixed_sin(angle), c = fixed_cos(angle);
        M3 rot = {{4096, 0, 0}, {0, 4096, 0}, {0, 0, 4096}};
        if (axis == 0) { rot[1][1] = c; rot[1][2] = -s; rot[2][1] = s; rot[2][2] = c; }
        if (axis == 1) { rot[0][0] = c; rot[0][2] = s; rot[2][0] = -s; rot[2][2] = c; }
        if (axis == 2) { rot[0][0] = c; rot[0][1] = -s; rot[1][0] = s; rot[1][1] = c; }
        mul_m3(rot, r, r);
    }
    write_m3(host, m, r);
    host.ret(m);
}

void install_3d_services(Host& h) {
    h.stand_in(res_sin, [](Host& host) { host.ret(static_cast<uint32_t>(fixed_sin(host.arg(0)))); }, "res_sin");
    h.stand_in(res_cos, [](Host& host) { host.ret(static_cast<uint32_t>(fixed_cos(host.arg(0)))); }, "res_cos");
    h.stand_in(res_sqrt, [](Host& host) { host.ret(static_cast<uint32_t>(isqrt64(host.arg(0)))); }, "res_sqrt");
    h.stand_in(
        res_make_identity_matrix,
        [](Host& host) {
            const uint32_t m = host.arg(0);
            const M3 id = {{4096, 0, 0}, {0, 4096, 0}, {0, 0, 4096}};
            write_m3(host, m, id);
            const int32_t zero[3] = {0, 0, 0};
            write_v3(host, m + 20, zero);
            host.ret(m);
        },
        "res_make_identity_matrix");
    h.stand_in(res_rotate_matrix_x, [](Host& host) { rotate_axis(host, 0); }, "res_rotate_matrix_x");
    h.stand_in(res_rotate_matrix_y, [](Host& host) { rotate_axis(host, 1); }, "res_rotate_matrix_y");
    h.stand_in(res_rotate_matrix_z, [](Host& host) { rotate_axis(host, 2); }, "res_rotate_matrix_z");
    h.stand_in(res_rotate_matrix_by_angles, rotate_matrix_by_angles, "res_rotate_matrix_by_angles");
    h.stand_in(res_scale_matrix, [](Host& host) { scale_matrix(host, false); }, "res_scale_matrix");
    h.stand_in(res_scale_matrix_b, [](Host& host) { scale_matrix(host, true); }, "res_scale_matrix_b");
    h.stand_in(
        res_mul_matrix,
        [](Host& host) {
            const uint32_t m0 = host.arg(0), m1 = host.arg(1), m2 = host.arg(2);
            psx_cpu_ctx* ctx = &host.cpu();
            for (uint32_t i = 0; i < 5; ++i) gte_slots::write_ctrl(ctx, static_cast<uint8_t>(i), host.read32(m0 + 4 * i) & (i == 4 ? 0xFFFFu : 0xFFFFFFFFu));
            M3 b;
            read_m3(host, m1, b);
            M3 out;
            for (int j = 0; j < 3; ++j) {
                gte_slots::write_data(ctx, 0, (static_cast<uint32_t>(b[0][j]) & 0xFFFF) | (static_cast<uint32_t>(b[1][j]) << 16));
                gte_slots::write_data(ctx, 1, static_cast<uint32_t>(b[2][j]) & 0xFFFF);
                gte_slots::execute(ctx, 0x486012);
                for (int i = 0; i < 3; ++i)
                    out[i][j] = static_cast<int32_t>(gte_slots::read_data(ctx, static_cast<uint8_t>(9 + i)));
            }
            write_m3(host, m2, out);
            host.ret(m2);
        },
        "res_mul_matrix");
    h.stand_in(
        res_apply_matrix_lv,
        [](Host& host) {
            M3 m;
            read_m3(host, host.arg(0), m);
            int32_t v[3], r[3];
            read_v3(host, host.arg(1), v);
            for (int i = 0; i < 3; ++i)
                r[i] = static_cast<int32_t>((int64_t{m[i][0]} * v[0] + int64_t{m[i][1]} * v[1] + int64_t{m[i][2]} * v[2]) >> 12);
            write_v3(host, host.arg(2), r);
            host.ret(host.arg(2));
        },
        "res_apply_matrix_lv");
    h.stand_in(
        res_normalize_vector_l,
        [](Host& host) {
            int32_t v[3], r[3];
            read_v3(host, host.arg(0), v);
            unit_vector(v, r);
            write_v3(host, host.arg(1), r);
        },
        "res_normalize_vector_l");
}

uint32_t thread_context(Host& h, uint32_t handle) {
    return h.read32(bios_dir_threads) + thread_ctx_rec::size * (handle & thread_handle_index_mask);
}

void install_thread_services(Host& h, const ThreadLayout& layout) {
    auto t = std::make_shared<Threads>();
    t->layout = layout;
    t->open.assign(layout.count, false);
    t->open[0] = true;
    h.fill(layout.threads, size_t{thread_ctx_rec::size} * layout.count, 0);
    h.write32(bios_dir_process, layout.process_rec);
    h.write32(bios_dir_threads, layout.threads);
    h.write32(layout.process_rec + process_rec::current_thread, layout.threads);
    h.use_thread_contexts(true);

    h.stand_in(res_get_gp, [](Host& host) { host.ret(host.reg(reg::gp)); }, "res_get_gp");
    h.stand_in(res_enter_critical, [](Host& host) { host.set_critical(true); }, "res_enter_critical");
    h.stand_in(res_exit_critical, [](Host& host) { host.set_critical(false); }, "res_exit_critical");

    h.stand_in(
        res_open_thread,
        [t](Host& host) {
            for (uint32_t i = 1; i < t->open.size(); ++i) {
                if (t->open[i]) continue;
                t->open[i] = true;
                const uint32_t c = t->layout.threads + thread_ctx_rec::size * i;
                host.fill(c, thread_ctx_rec::size, 0);
                host.write32(c + thread_ctx_rec::regs + 4 * reg::sp, host.arg(1));
                host.write32(c + thread_ctx_rec::regs + 4 * reg::gp, host.arg(2));
                host.write32(c + thread_ctx_rec::pc, host.arg(0));
                host.ret(0xFF000000u | i);
                return;
            }
            host.fault("res_open_thread: every thread context is in use");
            host.ret(0xFFFFFFFFu);
        },
        "res_open_thread");

    h.stand_in(
        res_close_thread,
        [t](Host& host) {
            const uint32_t handle = host.arg(0);
            if (open_context(host, *t, handle, "res_close_thread") == 0) {
                host.ret(0);
                return;
            }
            t->open[handle & thread_handle_index_mask] = false;
            host.ret(1);
        },
        "res_close_thread");

    h.stand_in(
        res_change_thread,
        [t](Host& host) {
            const uint32_t target = open_context(host, *t, host.arg(0), "res_change_thread");
            if (target == 0) {
                host.ret(0);
                return;
            }
            const uint32_t process = host.read32(bios_dir_process);
            const uint32_t current = host.read32(process + process_rec::current_thread);
            host.save_context(current, host.reg(reg::ra));
            host.write32(process + process_rec::current_thread, target);
            host.load_context(target);
        },
        "res_change_thread");
}

void install_vsync_services(Host& h) {
    h.stand_in(
        res_set_vsync_callback,
        [](Host& host) {
            const uint32_t previous = host.interrupt_routine();
            host.set_interrupt_routine(host.arg(0));
            host.ret(previous);
        },
        "res_set_vsync_callback");
    struct Wait {
        bool active = false;
        uint32_t ra = 0, sp = 0;
        uint64_t target = 0;
    };
    auto wait = std::make_shared<Wait>();
    h.stand_in(
        res_wait_vsync,
        [wait](Host& host) {
            if (host.arg(0) == 0xFFFFFFFFu) {
                host.ret(static_cast<uint32_t>(host.vblanks()));
                return;
            }
            const uint32_t ra = host.reg(reg::ra), sp = host.reg(reg::sp);
            if (!(wait->active && wait->ra == ra && wait->sp == sp)) *wait = Wait{true, ra, sp, host.vblanks() + 1};
            host.ret(0);
            if (host.vblanks() >= wait->target) {
                wait->active = false;
                return;
            }
            const uint64_t event = host.next_event_at();
            if (event < host.next_vblank_at()) {
                // A device event comes first: its interrupt is delivered, then the wait goes on.
                if (event > host.cycles()) host.add_cycles(event - host.cycles());
                host.jump(res_wait_vsync);
                return;
            }
            wait->active = false;
            host.advance_to_next_vblank();
        },
        "res_wait_vsync");
}

void install_interrupt_services(Host& h, const InterruptLayout& layout) {
    h.fill(layout.heads, 32, 0);
    h.write32(bios_kernel_dir, layout.heads);
    h.set_interrupt_chains(bios_kernel_dir);
    auto head_of = [](Host& host, uint32_t priority) {
        return host.read32(bios_kernel_dir) + 8 * priority;
    };
    h.stand_in(
        res_install_int_handler,
        [head_of](Host& host) {
            const uint32_t head = head_of(host, host.arg(0)), rec = host.arg(1);
            host.guest_write(rec, 4, host.read32(head));
            host.guest_write(head, 4, rec);
            host.ret(0);
        },
        "res_install_int_handler");
    h.stand_in(
        res_remove_int_handler,
        [head_of](Host& host) {
            const uint32_t rec = host.arg(1);
            uint32_t link = head_of(host, host.arg(0));
            for (int n = 0; n < 64 && host.read32(link) != 0; ++n) {
                if (host.read32(link) == rec) {
                    host.guest_write(link, 4, host.read32(rec));
                    break;
                }
                link = host.read32(link);
            }
            host.ret(0);
        },
        "res_remove_int_handler");
    h.stand_in_value(res_set_counter_switch, 0, "res_set_counter_switch");
    h.stand_in_value(res_flush_cache, 0, "res_flush_cache");
}

std::shared_ptr<FrameService> install_frame_services(Host& h) {
    auto f = std::make_shared<FrameService>();
    const uint32_t buf0 = gv_main + main_rec::buf;
    for (uint32_t pc : {res_reset_gpu, res_wait_gpu_idle, res_put_draw_env}) {
        h.stand_in_value(pc, 0);
    }
    h.stand_in(
        res_put_disp_env,
        [f](Host& host) {
            f->disp_envs_put.push_back({host.arg(0), host.read_bytes(host.arg(0), frame_buf_rec::disp_env_size)});
            if (f->on_put_disp_env) f->on_put_disp_env(host);
            host.ret(0);
        },
        "res_put_disp_env");
    h.stand_in(
        res_begin_screen,
        [f](Host& host) {
            ++f->screens;
            f->screen_frame = 0;
            host.ret(0);
        },
        "res_begin_screen");
    auto start_frame = [f, buf0](Host& host) {
        ++f->begun;
        ++f->screen_frame;
        const uint32_t b = (host.read32(gv_main + main_rec::buf_index) ^ 1) & 1;
        host.write32(gv_main + main_rec::buf_index, b);
        const uint32_t ot = buf0 + frame_buf_rec::size * b + frame_buf_rec::ot;
        std::vector<uint32_t> entries(frame_buf_rec::ot_entries);
        entries[0] = 0x00FFFFFF;
        for (uint32_t k = 1; k < entries.size(); ++k) entries[k] = (ot + 4 * (k - 1)) & 0x00FFFFFF;
        host.write_bytes(ot, entries.data(), entries.size() * 4);
        const uint32_t buffer = buf0 + frame_buf_rec::size * b;
        f->given_area = f->areas_from_buffers ? host.read32(buffer + frame_buf_rec::packet_area) : f->packet_area[b];
        if (f->areas_from_buffers) host.write32(buffer + frame_buf_rec::extra_ot, 0x00FFFFFF);
        host.write32(gv_main + main_rec::packet_ptr, f->given_area);
        host.write32(gv_main + main_rec::ot_ptr, ot + 4 * f->text_entry);
    };
    h.stand_in(
        res_begin_frame,
        [f, start_frame](Host& host) {
            if (!f->service_starts_frames) start_frame(host);
            if (f->on_begin) f->on_begin(host);
            host.ret(0);
        },
        "res_begin_frame");
    h.stand_in(
        res_service_frame,
        [f, start_frame](Host& host) {
            if (f->service_starts_frames) start_frame(host);
            host.ret(0);
        },
        "res_service_frame");
    h.stand_in(
        res_draw_ot,
        [f, buf0](Host& host) {
            host.ret(0);
            const uint32_t last = host.arg(0);
            uint32_t b = 0;
            bool extra = false;
            for (; b < 2; ++b) {
                const uint32_t buffer = buf0 + frame_buf_rec::size * b;
                if (last == buffer + frame_buf_rec::ot_last) break;
                if (last == buffer + frame_buf_rec::extra_ot) {
                    extra = true;
                    break;
                }
            }
            if (b == 2) {
                host.fault("res_draw_ot: " + hex8(last) + " is neither frame buffer's last entry or extra table");
                return;
            }
            const uint32_t cursor = host.read32(gv_main + main_rec::packet_ptr);
            const uint32_t area = f->areas_from_buffers ? f->given_area : f->packet_area[b];
            if (area != 0 && (cursor < area || cursor > area + f->packet_area_size)) {
                host.fault("res_draw_ot: the packet cursor " + hex8(cursor) + " lies outside the packet area " + hex8(area) +
                           " of buffer " + std::to_string(b));
            }
            if (!extra) {
                f->presented.push_back(FrameService::Frame{f->begun, b, walk_frame(host, b)});
                return;
            }
            auto prims = walk_ot(host, last, 1);
            if (f->presented.empty() || f->presented.back().buffer != b || f->presented.back().begun != f->begun) {
                f->presented.push_back(FrameService::Frame{f->begun, b});
            }
            f->presented.back().extra = std::move(prims);
        },
        "res_draw_ot");
    h.stand_in(
        res_clear_vram_rect,
        [f](Host& host) {
            f->cleared.push_back(host.read_bytes(host.arg(0), 8));
            host.ret(0);
        },
        "res_clear_vram_rect");
    return f;
}

std::shared_ptr<ModelService> install_model_services(Host& h) {
    auto m = std::make_shared<ModelService>();
    for (uint32_t pc : {res_set_projection_distance, res_init_3d_screen, res_init_3d_screen_b, res_set_model_view}) {
        h.stand_in_value(pc, 0);
    }
    h.stand_in(
        res_bind_instance_model,
        [m](Host& host) {
            const uint32_t record = host.arg(0), data = host.arg(1);
            host.guest_write(record + 0, 4, data);
            host.guest_write(record + 4, 4, data + 16);
            host.guest_write(record + 8, 4, data);
            m->bound.push_back(record);
            host.ret(0);
        },
        "res_bind_instance_model");
    auto draw = [m](uint32_t pc, unsigned model_arg) {
        return [m, pc, model_arg](Host& host) {
            m->draws.push_back(ModelDraw{pc, host.arg(0), host.arg(model_arg), host.read32(gv_main + main_rec::frame_count)});
            host.ret(0);
        };
    };
    h.stand_in(res_draw_backdrop, draw(res_draw_backdrop, 2), "res_draw_backdrop");
    h.stand_in(res_draw_scene_part, draw(res_draw_scene_part, 1), "res_draw_scene_part");
    h.stand_in(
        res_approach_value,
        [](Host& host) {
            const int32_t value = static_cast<int32_t>(host.arg(0)), target = static_cast<int32_t>(host.arg(1));
            const int64_t step = std::abs(static_cast<int64_t>(static_cast<int32_t>(host.arg(2))));
            const int64_t diff = int64_t{target} - value;
            const int64_t moved = diff > step ? value + step : (diff < -step ? value - step : target);
            host.ret(static_cast<uint32_t>(static_cast<int32_t>(moved)));
        },
        "res_approach_value");
    return m;
}

std::shared_ptr<CardService> install_card_service(Host& h) {
    auto card = std::make_shared<CardService>();
    h.stand_in(
        res_card_request,
        [card](Host& host) {
            const uint32_t code = host.arg(0);
            card->requests.push_back(code);
            host.add_cycles(card->request_cycles);
            auto it = card->results.find(code);
            if (it != card->results.end() && !it->second.empty()) {
                host.guest_write(gv_card_status + card_status_rec::result, 2, static_cast<uint16_t>(it->second.front()));
                it->second.pop_front();
            }
            host.ret(0);
        },
        "res_card_request");
    h.stand_in_value(res_card_sync, 0, "res_card_sync");
    return card;
}

}  // namespace psxhost
