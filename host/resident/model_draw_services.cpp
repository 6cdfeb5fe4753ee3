#include "host/resident/model_draw_services.h"

#include "guest/records.h"
#include "guest/resident.h"

namespace psxhost {

namespace {

int16_t s16_at(Host& h, uint32_t addr) { return static_cast<int16_t>(h.read16(addr)); }

void read_pos(Host& h, uint32_t record, int32_t (&pos)[3]) {
    for (uint32_t i = 0; i < 3; ++i) pos[i] = static_cast<int32_t>(h.read32(record + model_rec::pos + 4 * i));
}

}  // namespace

std::shared_ptr<ModelDrawService> install_model_draw_services(Host& h) {
    auto s = std::make_shared<ModelDrawService>();
    h.stand_in(
        res_reset_scene,
        [s](Host& host) {
            s->resets.push_back(host.arg(0));
            host.ret(0);
        },
        "res_reset_scene");
    h.stand_in(
        res_process_scene_models,
        [s](Host& host) {
            s->scene_passes.push_back(host.read32(gv_main + main_rec::frame_count));
            host.ret(0);
        },
        "res_process_scene_models");
    h.stand_in(
        res_bind_model_data,
        [s](Host& host) {
            s->binds.push_back({host.arg(0), host.arg(1)});
            host.ret(0);
        },
        "res_bind_model_data");
    h.stand_in(
        res_make_model_matrix_b,
        [s](Host& host) {
            const uint32_t d = host.arg(0), m = host.arg(1);
            ModelDrawService::ModelMatrix mm;
            for (uint32_t i = 0; i < 3; ++i) mm.dir[i] = s16_at(host, d + 2 * i);
            mm.matrix = m;
            s->model_matrices.push_back(mm);
            write_turn_about_y(host, m, mm.dir[0], mm.dir[2]);
            host.ret(m);
        },
        "res_make_model_matrix_b");
    h.stand_in(
        res_make_draw_matrix,
        [s](Host& host) {
            s->draw_matrices.push_back({host.arg(0), host.arg(1), host.arg(2), read_matrix(host, host.arg(1))});
            host.ret(0);
        },
        "res_make_draw_matrix");
    h.stand_in(
        res_draw_model_b,
        [s](Host& host) {
            ModelDrawService::Draw d{host.arg(0), host.arg(1), host.arg(2), host.read32(gv_main + main_rec::frame_count), {}};
            read_pos(host, d.record, d.pos);
            s->draws.push_back(d);
            host.ret(0);
        },
        "res_draw_model_b");
    h.stand_in(
        res_draw_with_matrix_a,
        [s](Host& host) {
            ModelDrawService::MatrixDraw d;
            for (unsigned i = 0; i < 4; ++i) d.args[i] = host.arg(i);
            d.m = read_matrix(host, d.args[0]);
            s->draws_a.push_back(d);
            host.ret(0);
        },
        "res_draw_with_matrix_a");
    h.stand_in(
        res_draw_with_matrix_b,
        [s](Host& host) {
            ModelDrawService::MatrixDraw d;
            for (unsigned i = 0; i < 4; ++i) d.args[i] = host.arg(i);
            d.m = read_matrix(host, d.args[0]);
            for (uint32_t i = 0; i < 4; ++i) d.vec[i] = s16_at(host, d.args[2] + 2 * i);
            s->draws_b.push_back(d);
            host.ret(0);
        },
        "res_draw_with_matrix_b");
    h.stand_in(
        res_prepare_model_b,
        [s](Host& host) {
            ModelDrawService::PrepareB p;
            p.record = host.arg(0);
            p.mode = host.arg(1);
            p.a2 = host.arg(2);
            read_pos(host, p.record, p.pos);
            const uint32_t rows = gv_main + main_rec::dir_vecs;
            for (uint32_t i = 0; i < ModelDrawService::kPoseRows; ++i)
                for (uint32_t k = 0; k < 3; ++k) p.rows[i][k] = s16_at(host, rows + 8 * i + 2 * k);
            s->prepares_b.push_back(p);
            host.ret(0);
        },
        "res_prepare_model_b");
    h.stand_in(
        res_draw_model_now,
        [s](Host& host) {
            const uint32_t m = host.arg(0);
            s->draws_now.push_back({m, host.read32(m + model_rec::matrix), host.read32(m + model_rec::frame_data)});
            host.ret(0);
        },
        "res_draw_model_now");
    return s;
}

}  // namespace psxhost
