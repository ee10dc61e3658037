// The least of the stub base of the newer components that this package's lists and the application
// object stand on: a stub is created with the stub that owns it (none for a free-standing one) and
// destroyed by it.
#pragma once

class TqOrMasterStub {
  public:
    explicit TqOrMasterStub(TqOrMasterStub* owner = nullptr) : Owner(owner) {}
    TqOrMasterStub(const TqOrMasterStub&) = delete;
    TqOrMasterStub& operator=(const TqOrMasterStub&) = delete;
    virtual ~TqOrMasterStub() = default;

    TqOrMasterStub* const Owner;
};
