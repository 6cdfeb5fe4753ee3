// The lists the reference host, its devices and its services keep of what guest code did.
//
// A Recorded<T> is a std::vector whose operator[], front and back refuse an entry that is not
// there: they throw std::out_of_range naming the list, the entry and how many there are (and
// report it first as a failure of the running test, where a test framework set a reporter),
// so that a test reading past the end of what a run recorded - the third call to a routine
// that was called twice - fails its case with that message instead of reading past the
// vector. The selections the host hands out (calls_to, writes_in, ...) are Recorded too.
//
// A Record<T> is the Recorded<T> a run grows: its push_back and emplace_back refuse an entry
// once its entries take the active host's record budget. The refusal stops the host's run as
// a runaway naming the record, so that a routine which never ends fails its test within
// seconds instead of filling the machine's memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace psxhost {

// Bytes of entries (entries times the size of one) a record holds at most unless a test sets
// another budget (Host::set_record_budget): 11 million writes, 3 million calls, 67 million
// trace entries.
inline constexpr size_t kDefaultRecordBudget = size_t{256} << 20;

namespace detail {
// The active host's budget: one host is active at a time, and a record holds no pointer to
// its host (records are copied and compared as plain vectors).
inline size_t record_budget = kDefaultRecordBudget;
// A record of `limit` entries refused one more: the active host stops its run (host.cpp).
[[gnu::cold, gnu::noinline]] void record_full(const char* what, size_t limit);

// Where a test framework reports a read past the end of a list before it is thrown (every
// test binary sets one that fails the running test with its scoped traces,
// tests/support/record_reads.cpp); none by default.
inline void (*report_missing_entry)(const std::string& message) = nullptr;

// A list of `size` entries was asked for entry `index` (the last one: SIZE_MAX).
[[noreturn, gnu::cold, gnu::noinline]] inline void missing_entry(const std::string& what, size_t index, size_t size) {
    std::string m = what + ": ";
    m += index == SIZE_MAX ? std::string("the last entry") : "entry " + std::to_string(index);
    m += " read, but ";
    m += size == 0 ? std::string("none was recorded") : std::to_string(size) + " recorded";
    if (report_missing_entry != nullptr) report_missing_entry(m);
    throw std::out_of_range(m);
}
}  // namespace detail

// The name of a selection of a record by an address or a value: "calls to 8004A2C0".
inline std::string selection_name(const std::string& what, uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s = what + " ";
    for (int shift = 28; shift >= 0; shift -= 4) s += kDigits[(value >> shift) & 0xF];
    return s;
}

template <class T>
class Recorded : public std::vector<T> {
    using Base = std::vector<T>;

public:
    using reference = typename Base::reference;
    using const_reference = typename Base::const_reference;
    using size_type = typename Base::size_type;

    // `what` names the entries in the messages ("writes", "GPU commands").
    explicit Recorded(std::string what) : what_(std::move(what)) {}
    Recorded(std::string what, std::initializer_list<T> init) : Base(init), what_(std::move(what)) {}
    Recorded(std::string what, Base v) : Base(std::move(v)), what_(std::move(what)) {}
    Recorded& operator=(const Base& v) {
        Base::operator=(v);
        return *this;
    }

    reference operator[](size_type i) {
        check(i);
        return Base::operator[](i);
    }
    const_reference operator[](size_type i) const {
        check(i);
        return Base::operator[](i);
    }
    reference front() {
        check(0);
        return Base::front();
    }
    const_reference front() const {
        check(0);
        return Base::front();
    }
    reference back() {
        if (this->empty()) [[unlikely]]
            detail::missing_entry(what_, SIZE_MAX, 0);
        return Base::back();
    }
    const_reference back() const {
        if (this->empty()) [[unlikely]]
            detail::missing_entry(what_, SIZE_MAX, 0);
        return Base::back();
    }
    const char* what() const { return what_.c_str(); }

    // A record of records (the bytes of every selection) equals plain vectors of the same
    // entries.
    template <class U>
        requires(!std::is_same_v<U, T>)
    friend bool operator==(const Recorded& a, const std::vector<U>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    void check(size_type i) const {
        if (i >= this->size()) [[unlikely]]
            detail::missing_entry(what_, i, this->size());
    }

    std::string what_;
};

template <class T>
class Record : public Recorded<T> {
    using Base = std::vector<T>;

public:
    // `what` names the entries in the runaway's message ("writes", "GPU commands").
    explicit Record(std::string what) : Recorded<T>(std::move(what)) {}
    Record(std::string what, std::initializer_list<T> init) : Recorded<T>(std::move(what), init) {}
    Record& operator=(const Base& v) {
        Base::operator=(v);
        return *this;
    }

    void push_back(const T& v) {
        if (room()) Base::push_back(v);
    }
    void push_back(T&& v) {
        if (room()) Base::push_back(std::move(v));
    }
    template <class... A>
    void emplace_back(A&&... args) {
        if (room()) Base::emplace_back(std::forward<A>(args)...);
    }
    // Entries the record holds at most under the active host's budget.
    static size_t limit() { return std::max<size_t>(detail::record_budget / sizeof(T), 1); }

private:
    bool room() {
        if (this->size() < limit()) return true;
        detail::record_full(this->what(), limit());
        return false;
    }
};

}  // namespace psxhost
