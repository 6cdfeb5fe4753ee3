#include "host/resident/audio_services.h"

#include "guest/resident.h"
#include "host/resident/resident.h"

namespace psxhost {

namespace {

// A resident audio routine whose a0 is recorded in `calls` and whose v0 is the next result of
// `results`, else `otherwise` (res_play_sound, res_start_record_sound, res_audio_query).
void stand_in_scripted(Host& h, uint32_t pc, const std::shared_ptr<AudioService>& audio,
                       Record<uint32_t> AudioService::*calls, std::deque<uint32_t> AudioService::*results,
                       uint32_t AudioService::*otherwise, const char* name) {
    h.stand_in(
        pc,
        [audio, calls, results, otherwise](Host& host) {
            ((*audio).*calls).push_back(host.arg(0));
            host.ret(next_scripted((*audio).*results, (*audio).*otherwise));
        },
        name);
}

}  // namespace

std::shared_ptr<AudioService> install_audio_services(Host& h) {
    auto audio = std::make_shared<AudioService>();
    h.stand_in(
        res_audio_init,
        [audio](Host& host) {
            ++audio->inits;
            host.ret(0);
        },
        "res_audio_init");
    h.stand_in(
        res_audio_stop,
        [audio](Host& host) {
            audio->stops.push_back(host.arg(0));
            host.ret(0);
        },
        "res_audio_stop");
    stand_in_scripted(h, res_play_sound, audio, &AudioService::played, &AudioService::play_results,
                      &AudioService::play_otherwise, "res_play_sound");
    h.stand_in(
        res_start_sound,
        [audio](Host& host) {
            const uint32_t handle = audio->next_handle++;
            audio->loops_started.push_back({host.arg(0), host.arg(1), handle});
            host.ret(handle);
        },
        "res_start_sound");
    h.stand_in(
        res_stop_sound,
        [audio](Host& host) {
            audio->loops_stopped.push_back({0, host.arg(0), host.arg(1)});
            host.ret(0);
        },
        "res_stop_sound");
    h.stand_in(
        res_adjust_sound,
        [audio](Host& host) {
            audio->adjusts.push_back({host.arg(0), host.arg(1), host.arg(2), host.arg(3)});
            host.ret(0);
        },
        "res_adjust_sound");
    stand_in_scripted(h, res_start_record_sound, audio, &AudioService::record_sounds, &AudioService::record_results,
                      &AudioService::record_otherwise, "res_start_record_sound");
    h.stand_in(
        res_get_sound_info,
        [audio](Host& host) {
            const uint32_t id = host.arg(0);
            audio->info_ids.push_back(id);
            const AudioService::SoundInfo info = audio->sound_info(id);
            host.guest_write(host.arg(1), 4, info.value_a);
            host.guest_write(host.arg(2), 4, info.value_b);
            host.ret(0);
        },
        "res_get_sound_info");
    h.stand_in(
        res_set_audio_param,
        [audio](Host& host) {
            audio->params.push_back({host.arg(0), host.arg(1)});
            host.ret(0);
        },
        "res_set_audio_param");
    h.stand_in(
        res_run_select_hook,
        [audio](Host& host) {
            audio->select_hooks.push_back(host.arg(0));
            host.ret(0);
        },
        "res_run_select_hook");
    stand_in_scripted(h, res_audio_query, audio, &AudioService::queries, &AudioService::query_results,
                      &AudioService::query_otherwise, "res_audio_query");
    h.stand_in(
        res_set_sound_params,
        [audio](Host& host) {
            audio->sound_params.push_back({host.arg(0), host.arg(1), host.arg(2)});
            host.ret(0);
        },
        "res_set_sound_params");
    h.stand_in(
        res_audio_fade,
        [audio](Host& host) {
            audio->audio_fades.push_back({host.arg(0), host.arg(1)});
            host.ret(0);
        },
        "res_audio_fade");
    return audio;
}

}  // namespace psxhost
