// area04's shot-lobbing actor (slot_b/area04/lobber.h): its update routine and helpers, the
// shot pool's set-up and the launcher, over the overlay's eight shot records and the shot
// model, with the model slot set-up and free-record search the module carries of area02.
#include "guest/area04/shots.h"
#include "slot_b/area04/lobber.h"

namespace {
struct Lobber {
    static constexpr uint32_t pool_setup = 0x80140A00;
    static constexpr uint32_t launch = 0x80140A90;
    static constexpr uint32_t effect = 0x80140E88;
    static constexpr uint32_t flinch = 0x80140EB4;
    static constexpr uint32_t wake = 0x80140F44;
    static constexpr uint32_t cue = 0x80140FD4;
    static constexpr uint32_t setup = 0x80141038;
    static constexpr uint32_t throw_step = 0x80141110;
    static constexpr uint32_t update = 0x8014116C;
    static constexpr uint32_t model_setup = 0x80140898;
    static constexpr uint32_t find_free = 0x80140A54;
    static constexpr uint32_t shot_routine = 0x80140CAC;
    static constexpr uint32_t shots = 0x801440F0;
    static constexpr uint32_t shot_model = 0x80144190;
};
using namespace area04;
static_assert(Lobber::pool_setup == lobber_pool_setup && Lobber::launch == lobber_launch &&
              Lobber::effect == lobber_effect && Lobber::flinch == lobber_flinch && Lobber::wake == lobber_wake &&
              Lobber::cue == lobber_cue && Lobber::setup == lobber_setup && Lobber::throw_step == lobber_throw_step &&
              Lobber::update == lobber_update && Lobber::model_setup == shot_model_setup &&
              Lobber::find_free == shot_find_free && Lobber::shot_routine == area04::shot_routine &&
              Lobber::shots == ov_shots && Lobber::shot_model == ov_shot_model);
}  // namespace

PSX_ROUTINE_USING(80140A00, area04::lobbing_pool_setup<Lobber>, 80140A18, 80140A44)
PSX_ROUTINE_USING(80140A90, area04::lobbing_launch<Lobber>, 80140ABC, 80140AE8, 80140AF4)
PSX_ROUTINE_USING(80140E88, area04::lobbing_effect<Lobber>, 80140EA4)
PSX_ROUTINE_USING(80140EB4, area04::lobbing_flinch<Lobber>, 80140F24, 80140F2C, 80140F34)
PSX_ROUTINE_USING(80140F44, area04::lobbing_wake<Lobber>, 80140F80, 80140FC4)
PSX_ROUTINE_USING(80140FD4, area04::lobbing_cue<Lobber>, 8014100C, 80141028)
PSX_ROUTINE_USING(80141038, area04::lobbing_setup<Lobber>, 801410F8, 80141100)
PSX_ROUTINE_USING(80141110, area04::lobbing_throw_step<Lobber>, 80141124, 80141158)
PSX_ROUTINE_USING(8014116C, area04::lobbing_update<Lobber>, 801411A0, 801411C8, 801411E4, 8014123C, 80141254,
                  80141260, 80141280, 80141290, 801412A0, 801412B0, 80141318, 8014134C, 8014137C, 8014138C,
                  801413D0, 801413DC, 801413E4)
