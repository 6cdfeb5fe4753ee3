// The sound driver's bank registry (region_main 0x80127524 .. 0x801277FB): the
// registration's checks, its immediate, queued and empty uploads, its slots and the
// exclusion of the DMA channel 4 completion from its busy test and queue entry; the
// busy query, the release with its two exits, and the queue-empty routine setter.
#include <gtest/gtest.h>

#include <vector>

#include "guest/region/sound.h"
#include "guest/region/sound_files.h"
#include "sound_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t kSamples = 0x80180000, kHdr = 0x80181000, kHdr2 = 0x80181100;
constexpr uint32_t kRegResume = 0x80127668;    // after the registration's transfer step
constexpr uint32_t st(int16_t field) { return gv_snd_state + static_cast<uint32_t>(field); }
constexpr uint32_t slot(uint32_t id, int16_t field) {
    return gv_snd_banks + snd_bank_slot_rec::size * id + static_cast<uint32_t>(field);
}
constexpr uint32_t queue_entry(uint32_t i, int16_t field) {
    return gv_snd_xfer_queue + snd_xfer_rec::bytes * i + static_cast<uint32_t>(field);
}
constexpr uint32_t voice(uint32_t v, int16_t field) {
    return gv_snd_voices + snd_voice_rec::size * v + static_cast<uint32_t>(field);
}

// The registry over the real transfer engine: the driver's words, handler and channel 4 as
// the start leaves them, each upload a run of DMA channel 4 ended by its interrupt.
class SoundBanks : public SoundHost {
protected:
    void SetUp() override {
        SoundHost::SetUp();
        set_up_engine();
        bank_header(kHdr, 0x2000);
        bank_header(kHdr2, 0x400);
        h.clear_records();
    }
    void bank_header(uint32_t at, uint32_t size, uint32_t magic = snd_bank_magic) {
        h.write32(at + snd_bank_hdr::sample_size, size);
        h.write32(at + snd_bank_hdr::magic, magic);
    }
    uint32_t reg_bank(uint32_t samples, uint32_t hdr, uint32_t spu) {
        return h.call(rg_snd_bank_register, {samples, hdr, spu});
    }
    uint32_t release(uint32_t id) { return h.call(rg_snd_bank_release, {id}); }
    std::vector<uint32_t> slot_words(uint32_t id) {
        return {h.read32(slot(id, 0)), h.read32(slot(id, 4)), h.read32(slot(id, 8))};
    }
    std::vector<uint32_t> entry_words(uint32_t i) {
        return {h.read32(queue_entry(i, 0)), h.read32(queue_entry(i, 4)), h.read32(queue_entry(i, 8))};
    }
    // Writes into the driver's data (voices up to the state block's end).
    size_t driver_writes() { return h.writes_in(gv_snd_voices, gv_snd_state + snd_state_rec::size).size(); }
    bool entered(uint32_t pc) {
        for (uint32_t e : h.entries()) if (e == pc) return true;
        return false;
    }
};

TEST_F(SoundBanks, ExportsPlainEntriesOnly) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_snd_set_xfer_cb, rg_snd_xfer_cb_store, rg_snd_bank_register, rg_snd_bank_busy,
                        rg_snd_bank_release, rg_snd_release_in_use, rg_snd_release_refused}) {
        expect_exports(m, {pc, {}});
    }
    expect_refused_entry(h, rg_snd_bank_register, rg_snd_bank_register + 4, rg_snd_bank_register);
    expect_refused_entry(h, rg_snd_release_refused, rg_snd_release_in_use, rg_snd_release_refused);
    expect_refused_entry(h, rg_snd_xfer_cb_store, rg_snd_set_xfer_cb, rg_snd_xfer_cb_store);
}

// Every refusal answers -1 before anything of the driver is written or any upload made.
// The address and the samples' end: 0x80000 with no samples is the last address inside,
// one byte of samples there the first outside; a bank that ends at 0x80000 passes, one byte
// more does not (also when the size wraps the sum past 2^32). Each accepted upload runs on
// channel 4, which moves whole 64-byte blocks, so the bank ending at 0x80000 is one block.
TEST_F(SoundBanks, RegistrationChecks) {
    struct Case {
        const char* what;
        uint32_t samples, hdr, spu, size, magic;
        bool ok;
    };
    const Case cases[] = {
        {"samples misaligned", kSamples + 2, kHdr, 0x1010, 0x100, snd_bank_magic, false},
        {"header misaligned", kSamples, kHdr + 1, 0x1010, 0x100, snd_bank_magic, false},
        {"address above sound RAM", kSamples, kHdr, 0x80010, 0, snd_bank_magic, false},
        {"address not a multiple of 16", kSamples, kHdr, 0x1008, 0x100, snd_bank_magic, false},
        {"a sequence's magic", kSamples, kHdr, 0x1010, 0x100, snd_seq_magic, false},
        {"address 0x80000 without samples", kSamples, kHdr, 0x80000, 0, snd_bank_magic, true},
        {"one byte at 0x80000", kSamples, kHdr, 0x80000, 1, snd_bank_magic, false},
        {"samples ending at 0x80000", kSamples, kHdr, 0x7FFC0, 0x40, snd_bank_magic, true},
        {"samples one byte past the end", kSamples, kHdr, 0x7FFC0, 0x41, snd_bank_magic, false},
        {"a size that wraps the end", kSamples, kHdr, 0x1010, 0xFFFFFFF0, snd_bank_magic, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(drain()) << "the case before's upload ended";
        h.fill(gv_snd_banks, snd_bank_slot_rec::size * snd_bank_slots, 0);
        bank_header(c.hdr, c.size, c.magic);
        h.clear_records();
        const uint32_t got = reg_bank(c.samples, c.hdr, c.spu);
        if (c.ok) {
            EXPECT_EQ(got, 0u);
            EXPECT_EQ(slot_words(0), (std::vector<uint32_t>{1, c.hdr, c.spu >> 3}));
        } else {
            EXPECT_EQ(got, 0xFFFFFFFFu);
            EXPECT_EQ(driver_writes(), 0u);
            EXPECT_TRUE(h.calls_to(rg_snd_xfer_step).empty());
            EXPECT_TRUE(h.syscalls().empty()) << "refused before the critical section";
        }
    }
}

// With the engine idle the upload starts at once inside a critical section; with no sample
// data nothing moves and the engine is left idle (its busy word written 0).
TEST_F(SoundBanks, IdleEngineStartsTheUploadOrMovesNothing) {
    EXPECT_EQ(reg_bank(kSamples, kHdr, 0x1010), 0u);
    expect_calls(h.calls_to(rg_snd_xfer_step), {{rg_snd_xfer_step, {0, kSamples, 0x2000, 0x1010}}});
    EXPECT_EQ(h.calls_to(rg_snd_xfer_step)[0].ra, kRegResume);
    ASSERT_EQ(h.syscalls().size(), 2u);
    EXPECT_EQ(h.syscalls()[0].a0, 1u);
    EXPECT_EQ(h.syscalls()[1].a0, 2u);
    EXPECT_LT(h.syscalls()[0].seq, h.calls_to(rg_snd_xfer_step)[0].seq);
    EXPECT_GT(h.syscalls()[1].seq, h.calls_to(rg_snd_xfer_step)[0].seq);
    EXPECT_EQ(slot_words(0), (std::vector<uint32_t>{1, kHdr, 0x1010 >> 3}));

    ASSERT_TRUE(drain());
    bank_header(kHdr2, 0);
    h.clear_records();
    EXPECT_EQ(reg_bank(kSamples + 0x2000, kHdr2, 0x3010), 1u);
    EXPECT_TRUE(h.calls_to(rg_snd_xfer_step).empty());
    const auto w = h.writes_in(st(snd_state_rec::xfer_busy), st(snd_state_rec::xfer_busy) + 2);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].value, 0u);
    EXPECT_EQ(slot_words(1), (std::vector<uint32_t>{1, kHdr2, 0x3010 >> 3}));
}

// With a transfer running the request goes to the queue's tail (a size of 0 all the same)
// and the slot id comes back at once; a full queue refuses with its count put back and no
// slot taken. Count 15 is the last that takes an entry, 16 the first refused.
TEST_F(SoundBanks, BusyEngineQueuesTheUpload) {
    struct Case {
        uint32_t count, size;
        bool queued;
    };
    const Case cases[] = {{0, 0x2000, true}, {3, 0x2000, true}, {3, 0, true}, {15, 0x40, true}, {16, 0x2000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " size " << c.size);
        h.fill(gv_snd_banks, snd_bank_slot_rec::size * snd_bank_slots, 0);
        h.fill(gv_snd_xfer_queue, snd_xfer_rec::bytes * snd_xfer_capacity, 0xEE);
        h.write32(gv_snd_dma_madr, 0x1F8010C0);
        h.write16(st(snd_state_rec::xfer_busy), 1);
        h.write8(st(snd_state_rec::xfer_count), c.count);
        bank_header(kHdr, c.size);
        h.clear_records();
        const uint32_t got = reg_bank(kSamples, kHdr, 0x1010);
        EXPECT_TRUE(h.calls_to(rg_snd_xfer_step).empty());
        EXPECT_EQ(h.read32(gv_snd_dma_madr), 0x1F8010C0u) << "the word after the queue";
        if (c.queued) {
            EXPECT_EQ(got, 0u);
            EXPECT_EQ(h.read8(st(snd_state_rec::xfer_count)), c.count + 1);
            EXPECT_EQ(entry_words(c.count), (std::vector<uint32_t>{kSamples, c.size, 0x1010}));
            EXPECT_EQ(slot_words(0), (std::vector<uint32_t>{1, kHdr, 0x1010 >> 3}));
        } else {
            EXPECT_EQ(got, 0xFFFFFFFFu);
            EXPECT_EQ(h.read8(st(snd_state_rec::xfer_count)), c.count);
            EXPECT_EQ(slot_words(0), (std::vector<uint32_t>{0, 0, 0}));
        }
        EXPECT_EQ(h.read16(st(snd_state_rec::xfer_busy)), 1u);
    }
}

// Ids are the first free slots: 0, then 1; a released 0 is handed out again; slot 126 is
// the last, and with all of 0..126 taken the registration refuses before any upload or
// queue entry. Slot 127 is never written.
TEST_F(SoundBanks, SlotsAreTheFirstFreeOnesUpTo126) {
    EXPECT_EQ(reg_bank(kSamples, kHdr, 0x1010), 0u);
    ASSERT_TRUE(drain());
    EXPECT_EQ(reg_bank(kSamples, kHdr2, 0x3010), 1u);
    ASSERT_TRUE(drain());
    EXPECT_EQ(release(0), 0u);
    EXPECT_EQ(reg_bank(kSamples, kHdr2, 0x4010), 0u);
    EXPECT_EQ(slot_words(0), (std::vector<uint32_t>{1, kHdr2, 0x4010 >> 3}));

    for (uint32_t id = 0; id < 126; ++id) h.write32(slot(id, 0), 1);
    for (uint32_t busy : {0u, 1u}) {
        SCOPED_TRACE(busy ? "engine busy" : "engine idle");
        h.write32(slot(126, 0), 0);
        h.write16(st(snd_state_rec::xfer_busy), busy);
        h.write8(st(snd_state_rec::xfer_count), 0);
        EXPECT_EQ(reg_bank(kSamples, kHdr, 0x1010), 126u);
        ASSERT_TRUE(busy || drain());
        h.write16(st(snd_state_rec::xfer_busy), busy);
        h.write8(st(snd_state_rec::xfer_count), 0);
        h.clear_records();
        EXPECT_EQ(reg_bank(kSamples, kHdr, 0x1010), 0xFFFFFFFFu);
        EXPECT_TRUE(h.calls_to(rg_snd_xfer_step).empty());
        EXPECT_EQ(h.read8(st(snd_state_rec::xfer_count)), 0u);
        EXPECT_EQ(driver_writes(), 0u);
        EXPECT_EQ(slot_words(127), (std::vector<uint32_t>{0, 0, 0}));
    }
}

// The running transfer's end (the DMA channel 4 interrupt through the region program's
// dispatcher to the completion handler) comes at every delivery point of a registration
// made behind it: the request is started exactly once, with its own words, by whichever
// of the two sees it - the completion when it was queued, the registration when the end
// came first - and the queue ends empty. An end inside the busy test's window would leave
// the request stranded; one inside the queue entry's would start a half-written entry.
TEST_F(SoundBanks, TransferEndAtEveryPointOfARegistrationStartsItOnce) {
    auto prepare = [&] {
        h.fill(gv_snd_banks, snd_bank_slot_rec::size * snd_bank_slots, 0);
        h.fill(gv_snd_xfer_queue, snd_xfer_rec::bytes * snd_xfer_capacity, 0xEE);   // stale words
        h.write16(st(snd_state_rec::xfer_busy), 1);                                 // a transfer runs
        h.write8(st(snd_state_rec::xfer_count), 0);
        h.clear_records();
    };
    prepare();
    const uint64_t t0 = h.cycles();
    reg_bank(kSamples, kHdr, 0x1010);
    const uint64_t span = h.cycles() - t0;
    ASSERT_GT(span, 20u);

    int by_completion = 0, by_registration = 0;
    for (uint64_t d = 0; d <= span + 1; ++d) {
        SCOPED_TRACE(testing::Message() << "end after " << d << " cycles");
        prepare();
        bool ended = false;
        h.schedule(h.cycles() + d, [&] {
            dma->end_channel(h, dma_channel_sound);
            ended = true;
        });
        EXPECT_EQ(reg_bank(kSamples, kHdr, 0x1010), 0u);
        if (!ended || h.irq_status() & 8) h.call(rg_in_dispatch);   // an end after the registration
        ASSERT_TRUE(ended);
        const auto starts = h.calls_to(rg_snd_xfer_step);
        ASSERT_EQ(starts.size(), 1u) << h.call_trace_text();
        EXPECT_EQ(starts[0].a[0], 0u);
        EXPECT_EQ(starts[0].a[1], kSamples);
        EXPECT_EQ(starts[0].a[2], 0x2000u);
        EXPECT_EQ(starts[0].a[3], 0x1010u);
        (starts[0].ra == kRegResume ? by_registration : by_completion)++;
        EXPECT_EQ(h.read8(st(snd_state_rec::xfer_count)), 0u);
        EXPECT_EQ(h.read16(st(snd_state_rec::xfer_busy)), 1u);
        EXPECT_EQ(slot_words(0), (std::vector<uint32_t>{1, kHdr, 0x1010 >> 3}));
        ASSERT_TRUE(drain()) << "the started upload runs to its end";
    }
    EXPECT_GT(by_completion, 0);
    EXPECT_GT(by_registration, 0);
}

// The busy query answers the engine's busy word through 0x80127514, as a signed halfword.
TEST_F(SoundBanks, BusyQueryIsTheBusyWordSignExtended) {
    for (auto [busy, want] : {std::pair<uint32_t, uint32_t>{0, 0}, {1, 1}, {0x8001, 0xFFFF8001}}) {
        h.write16(st(snd_state_rec::xfer_busy), busy);
        h.clear_records();
        EXPECT_EQ(h.call(rg_snd_bank_busy), want);
        EXPECT_EQ(h.calls_to(rg_snd_xfer_busy).size(), 1u);
    }
}

// The release: a bad id or a slot not exactly 1 leaves through 0x801277F4, a voice of the
// bank still sounding (state 1, voices 0 and 23 the ends of the walk) through 0x801277EC,
// both -1 with the slot as it was; otherwise the slot's three words are cleared. Only the
// id's low 16 bits count.
TEST_F(SoundBanks, ReleaseFreesASlotNoSoundingVoiceUses) {
    struct Case {
        const char* what;
        uint32_t id, slot_word;
        uint32_t voice_no, state, bank;   // one voice of the table set up
        uint32_t want, exit;
    };
    const uint32_t ok = 0, refused = 0xFFFFFFFF;
    const Case cases[] = {
        {"registered, no voice", 5, 1, 0, 0, 0, ok, 0},
        {"id 127, a slot never written", 127, 0, 0, 0, 0, refused, rg_snd_release_refused},
        {"id 0xFFFF", 0xFFFF, 1, 0, 0, 0, refused, rg_snd_release_refused},
        {"id 128", 128, 1, 0, 0, 0, refused, rg_snd_release_refused},
        {"low 16 bits: 0x10005 is 5", 0x10005, 1, 0, 0, 0, ok, 0},
        {"free slot", 5, 0, 0, 0, 0, refused, rg_snd_release_refused},
        {"in_use 2", 5, 2, 0, 0, 0, refused, rg_snd_release_refused},
        {"voice 0 of the bank sounds", 5, 1, 0, 1, 5, refused, rg_snd_release_in_use},
        {"voice 23 of the bank sounds", 5, 1, 23, 1, 5, refused, rg_snd_release_in_use},
        {"a voice of another bank", 5, 1, 7, 1, 4, ok, 0},
        {"a voice of the bank that is free", 5, 1, 7, 0, 5, ok, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.fill(gv_snd_voices, snd_voice_rec::size * snd_voice_count, 0);
        h.write16(voice(c.voice_no, snd_voice_rec::state), c.state);
        h.write16(voice(c.voice_no, snd_voice_rec::bank), c.bank);
        const uint32_t id = c.id & 0xFFFF;
        if (id < snd_bank_slots) {
            h.write32(slot(id, 0), c.slot_word);
            h.write32(slot(id, 4), kHdr);
            h.write32(slot(id, 8), 0x202);
        }
        h.clear_records();
        EXPECT_EQ(release(c.id), c.want);
        if (c.want == ok) {
            EXPECT_EQ(slot_words(id), (std::vector<uint32_t>{0, 0, 0}));
        } else {
            EXPECT_TRUE(entered(c.exit));
            EXPECT_EQ(driver_writes(), 0u);
        }
    }
}

// The queue-empty routine: set (through 0x80127538: the word and the flag 1, v0 = 1) and
// cleared (the flag 0, the word kept, v0 = 0x80170000).
TEST_F(SoundBanks, QueueEmptyRoutineSetAndCleared) {
    constexpr uint32_t kRoutine = 0x80190000;
    EXPECT_EQ(h.call(rg_snd_set_xfer_cb, {kRoutine}), 1u);
    EXPECT_EQ(h.read32(gv_snd_xfer_cb), kRoutine);
    EXPECT_EQ(h.read8(st(snd_state_rec::xfer_cb_on)), 1u);
    EXPECT_TRUE(entered(rg_snd_xfer_cb_store));
    h.clear_records();
    EXPECT_EQ(h.call(rg_snd_set_xfer_cb, {0}), 0x80170000u);
    EXPECT_EQ(h.read8(st(snd_state_rec::xfer_cb_on)), 0u);
    EXPECT_EQ(h.read32(gv_snd_xfer_cb), kRoutine);
    EXPECT_FALSE(entered(rg_snd_xfer_cb_store));
}

}  // namespace
