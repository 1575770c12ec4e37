#ifndef KORVANTA_RPC_RPCEXCEPTION_H
#define KORVANTA_RPC_RPCEXCEPTION_H

#include <exception>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace Korvanta {
namespace RPC {

namespace Detail {

/// True for the argument types an error can take as its message: anything but
/// an exception, so that copying a derived error never picks the value constructor.
template <typename T>
struct IsMessageValue
    : std::integral_constant<bool, !std::is_base_of<std::exception, typename std::decay<T>::type>::value> {};

template <typename T>
using EnableIfMessageValue = typename std::enable_if<IsMessageValue<T>::value>::type;

} // namespace Detail

/// An error of the RPC transport or of a server: a chain of type names, root
/// first and most derived last, and a message. Every class below this one
/// appends its own simple name to the chain after its base's constructor ran.
class Exception : public virtual std::exception {
public:
    /// Empty chain, empty message. Non-blocking, never throws.
    Exception() = default;

    /// Empty chain and the given message. Non-blocking; throws only std::bad_alloc.
    explicit Exception(const std::string& message) : message_(message) {}

    /// Empty chain; the message is ConvertToString(value). Non-blocking; throws only std::bad_alloc.
    template <typename T, typename = Detail::EnableIfMessageValue<T>>
    explicit Exception(const T& value) : message_(ConvertToString(value))
    {
    }

    Exception(const Exception&) = default;
    Exception(Exception&&) = default;
    Exception& operator=(const Exception&) = default;
    Exception& operator=(Exception&&) = default;
    ~Exception() override;

    /// An error as a server reported it: the chain exactly as sent (possibly
    /// empty) and the server's message. Non-blocking; throws only std::bad_alloc.
    static Exception FromRemote(std::vector<std::string> typeChain, std::string message);

    /// The value written to a string stream with default formatting. Non-blocking; throws only
    /// std::bad_alloc.
    template <typename T>
    static std::string ConvertToString(const T& value)
    {
        std::ostringstream stream;
        stream << value;
        return stream.str();
    }

    /// The most derived type name (the last chain entry); the message when the
    /// chain is empty. Non-blocking, never throws.
    const char* what() const noexcept override;

    /// The type names, root first. Non-blocking, never throws.
    const std::vector<std::string>& typeChain() const noexcept { return typeChain_; }
    /// The message. Non-blocking, never throws.
    const std::string& message() const noexcept { return message_; }

protected:
    /// Appends one type name; each derived constructor calls it with its own simple name.
    /// Non-blocking; throws only std::bad_alloc.
    void appendType(const std::string& name) { typeChain_.push_back(name); }

private:
    std::vector<std::string> typeChain_;
    std::string message_;
};

} // namespace RPC
} // namespace Korvanta

#endif
