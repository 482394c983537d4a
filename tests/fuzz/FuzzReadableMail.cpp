// GMime over hostile MIME, through the readable view: any bytes, as a
// complete mail and as a preview, must give UTF-8 text and never crash.
#include "mime/Charset.h"
#include "mime/ReadableMail.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    for (const bool complete : {true, false}) {
        const ReadableMail mail = buildReadableMail(source, complete);
        if (!isValidUtf8(mail.text))
            std::abort();
        for (const MailAttachment& a : mail.attachments)
            if (!isValidUtf8(a.fileName) || a.size > 4 * size + 16)
                std::abort();
    }
    return 0;
}
