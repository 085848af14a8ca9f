#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// What the shared connection tells the one who asked. Exactly one of the first
// three (or a handled status failure) ends each accepted request.
class AsyncronousConnectionDelegate {
public:
    virtual ~AsyncronousConnectionDelegate();  // a delegate that goes is told nothing more

    // The request succeeded; the body may be empty (a 304 answer, for one).
    virtual void dataReceived(const std::vector<uint8_t>& data) = 0;
    // Success with a Location header: only the address is handed over, not the body.
    virtual void responseLocationReceived(const std::string& location) = 0;
    // The request was refused (another one runs) or failed for good.
    virtual void noInformationReturned() = 0;

    // Optional: sent just before dataReceived when the response carried an "Etag".
    virtual void eTagReceived(const std::string& eTag) { (void)eTag; }
    // Optional: the server answered with a status from 400 to 599. A delegate that
    // takes these answers true from respondsToHandleConnectionFailureWithStatusCode;
    // otherwise such an answer is retried like a transport failure.
    virtual bool respondsToHandleConnectionFailureWithStatusCode() const { return false; }
    virtual void handleConnectionFailureWithStatusCode(int32_t status) { (void)status; }
};

}  // namespace qm
