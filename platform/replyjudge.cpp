#include "platform/replyjudge.h"

#include "platform/httpreply.h"

namespace {

using Kind = ReplyVerdict::Kind;

ReplyVerdict verdict(Kind kind, DownloadFailure failure = DownloadFailure::None, std::string reason = {})
{
    return {kind, {}, failure, std::move(reason)};
}

const char *const kChanged = "the file changed on the server during the download";
const char *const kSizeChanged = "the file's size changed on the server during the download";
const char *const kOtherRange = "the server answered with a range that was not asked for";

// A client error will not change on a retry; a time-out, "too early" or "too many" may.
bool statusIsFinal(long status)
{
    return status >= 400 && status < 500 && status != 408 && status != 425 && status != 429;
}

ReplyVerdict planned(ReplyIdentity identity)
{
    if (identity.total == 0)
        return verdict(Kind::Fail, DownloadFailure::EmptyFile, "the file on the server is empty");
    // Without a validator, ranges fetched at different times cannot be told to belong to one file:
    // the whole file comes over one connection.
    if (identity.etag.empty() && identity.lastModified.empty())
        identity.inRanges = false;
    ReplyVerdict result = verdict(Kind::Plan);
    result.identity = std::move(identity);
    return result;
}

ReplyVerdict judgeFtp(const ReplyFacts &reply, const std::optional<ReplyIdentity> &known)
{
    if (!known)
        return planned({reply.contentLength, false, true, {}, reply.lastModified});
    // A retry fetches the whole file again: it must still be the planned one.
    if (known->total >= 0 && reply.contentLength >= 0 && reply.contentLength != known->total)
        return verdict(Kind::Fail, DownloadFailure::FileChanged, kSizeChanged);
    if (known->lastModified != reply.lastModified)
        return verdict(Kind::Fail, DownloadFailure::FileChanged, kChanged);
    return verdict(Kind::Use);
}

} // namespace

ReplyVerdict judgeReply(const ReplyFacts &reply, const RequestedRange &asked, const std::optional<ReplyIdentity> &known)
{
    if (reply.ftp)
        return judgeFtp(reply, known);
    if (reply.status < 200 || reply.status >= 300) {
        const std::string reason = "status " + std::to_string(reply.status);
        return statusIsFinal(reply.status) ? verdict(Kind::Fail, DownloadFailure::ServerStatus, reason)
                                           : verdict(Kind::Retry, DownloadFailure::ServerStatus, reason);
    }
    const std::optional<ContentRange> range = parseContentRange(reply.contentRange);
    if (!known) {
        ReplyIdentity identity{reply.contentLength, false, reply.chunked, reply.etag, reply.lastModified};
        if (reply.status == 206) {
            if (!range || range->first != 0 || range->total < 0 || range->last != range->total - 1)
                return verdict(Kind::Fail, DownloadFailure::RangeRefused, kOtherRange);
            identity.total = range->total;
            identity.inRanges = true;
        }
        return planned(std::move(identity));
    }
    if (known->etag != reply.etag || known->lastModified != reply.lastModified)
        return verdict(Kind::Fail, DownloadFailure::FileChanged, kChanged);
    if (!asked.ranged) {
        if (reply.status != 200 || (known->total >= 0 && reply.contentLength != known->total))
            return verdict(Kind::Fail, DownloadFailure::FileChanged, kSizeChanged);
        return verdict(Kind::Use);
    }
    // A server that answers a range request with anything but that range cannot be trusted with
    // the other ranges either.
    if (reply.status != 206 || !range)
        return verdict(Kind::Fail, DownloadFailure::RangeRefused, "the server did not answer a range request with the range");
    if (range->total != known->total)
        return verdict(Kind::Fail, DownloadFailure::FileChanged, kSizeChanged);
    if (range->first != asked.first || range->last != asked.last)
        return verdict(Kind::Fail, DownloadFailure::RangeRefused, kOtherRange);
    return verdict(Kind::Use);
}
