#pragma once

#include <string>

namespace API {

/// The two kinds of frame tag: a time stamp (for latency) and a sequence number (for frames out
/// of sequence). The values are those the server uses.
enum class FrameTagType {
    TimeStamp = 0,
    SequenceNumber = 1,
};

/// The encodings of a time-stamp tag; "_CRC" adds a field that keeps payload checksums valid.
enum class TimeStampFormat {
    Microseconds = 0,
    Microseconds_CRC = 1,
    TenNanoseconds = 2,
};

/// The encodings of a sequence-number tag.
enum class SequenceNumberFormat {
    SequenceNumber_0 = 0,
    SequenceNumber_0_CRC = 1,
};

/// The texts of the tag kinds and encodings: "TimeStamp", "SequenceNumber",
/// "TimeStamp-Microseconds", "TimeStamp-Microseconds_CRC", "TimeStamp-10Nanoseconds",
/// "SequenceNumber-0", "SequenceNumber-0_CRC". Do not block. Throw InvalidEnumException<E> for a
/// value outside the table (a negative one included), and std::bad_alloc.
std::string ConvertFrameTagTypeToString(FrameTagType type);
std::string ConvertTimeStampFormatToString(TimeStampFormat format);
std::string ConvertSequenceNumberFormatToString(SequenceNumberFormat format);

/// The value whose text equals the whole text, letter case aside. Do not block. Throw
/// PrivateExceptions::ParseEnumException "FrameTagType: <text>" (respectively "TimeStampFormat: ",
/// "SequenceNumberFormat: ") with the text as given for any other text.
FrameTagType ConvertFrameTagTypeFromString(const std::string& text);
TimeStampFormat ConvertTimeStampFormatFromString(const std::string& text);
SequenceNumberFormat ConvertSequenceNumberFormatFromString(const std::string& text);

} // namespace API
