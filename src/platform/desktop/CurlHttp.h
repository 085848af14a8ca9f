#pragma once
#include <memory>

#include "platform/Http.h"

namespace qm {

// URL loading over libcurl: one worker thread drives every transfer through the
// multi interface and posts each callback to the main run loop; it loads the
// library at the first request (without it, every request fails with the reason).
// HTTPS verifies certificates; only http and https are spoken, redirects included.
// At most kMostTransfersAtOnce transfers run at a time; the others wait their turn
// in the order they were started, holding only their request.
class CurlHttp : public Http {
public:
    static constexpr size_t kMostTransfersAtOnce = 6;

    CurlHttp();
    ~CurlHttp() override;  // stops the worker, waiting a moment at most; unfinished requests never complete
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    RequestId start(Request request, Handlers handlers) override;
    void cancel(RequestId id) override;
    size_t requestsInFlight() const override;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;  // shared with the worker, which may outlive this object
};

}  // namespace qm
