#pragma once

// Owners for Firebird OO API objects. Kept free of firebird/Interface.h so the headers of
// connection, transaction and statement can hold handles without pulling the whole API into
// every file that includes them; the bodies are only instantiated where the API is included.
#include <type_traits>
#include <utility>

namespace Firebird {
class IDisposable;
}

namespace fb {

// Owns one reference to an interface (attachment, transaction, statement, result set, blob,
// service, provider, metadata) or one disposable object (an XPB builder). Move-only. The
// destructor lets go quietly: release() for reference-counted interfaces, dispose() for
// disposable ones; neither reports errors, so nothing is thrown.
//
// Calls that end an object and give up the reference themselves when they succeed (close,
// free, detach, commit, rollback) go through fb::finish() / fb::finishQuietly() in fbcore.h,
// so the reference is neither dropped twice nor leaked when they fail.
template <typename T> class Handle
{
public:
    Handle() noexcept = default;
    explicit Handle(T *p) noexcept : m_p(p) {}
    ~Handle() { reset(); }

    Handle(Handle &&other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    Handle &operator=(Handle &&other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.m_p, nullptr));
        return *this;
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    T *get() const noexcept { return m_p; }
    T *operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

    // Lets go of the current object (if any) and owns p.
    void reset(T *p = nullptr) noexcept
    {
        T *old = std::exchange(m_p, p);
        if (old)
            letGo(old);
    }

    // Gives up ownership without letting go: the caller (or the API) has taken it over.
    T *take() noexcept { return std::exchange(m_p, nullptr); }

private:
    static void letGo(T *p) noexcept
    {
        if constexpr (std::is_base_of_v<Firebird::IDisposable, T>)
            p->dispose();
        else
            p->release();
    }

    T *m_p = nullptr;
};

template <typename T> Handle(T *) -> Handle<T>;

} // namespace fb
