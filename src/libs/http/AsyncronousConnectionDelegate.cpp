/*
 * Has the existing connection, if there is one, forget a delegate that is being destroyed.
 */
#include "libs/http/AsyncronousConnectionDelegate.h"

#include "libs/http/AsyncronousConnection.h"

namespace qm {

AsyncronousConnectionDelegate::~AsyncronousConnectionDelegate() {
    if (AsyncronousConnection* connection = AsyncronousConnection::existingConnection())
        connection->forgetDelegate(this);
}

}  // namespace qm
