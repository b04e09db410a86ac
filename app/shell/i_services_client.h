#pragma once

namespace tamboro {

/// What the window registry asks of the remote services client: whether its start-up has
/// finished.
class IServicesClient {
public:
    IServicesClient() = default;
    IServicesClient(const IServicesClient&) = default;
    IServicesClient& operator=(const IServicesClient&) = default;
    virtual ~IServicesClient() = default;

    virtual bool IsInitialised() const = 0;
};

} // namespace tamboro
