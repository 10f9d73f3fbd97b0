// The media control interface. No MCI device is installed yet: every command
// fails with an empty reply.
#include "platform/mci.h"

namespace pf {

DWORD mciSendString(const char* command, char* reply, UINT replySize, HWND callback) {
    if (reply && replySize > 0) reply[0] = '\0';
    return MCIERR_DEVICE_NOT_INSTALLED;
}

}  // namespace pf
