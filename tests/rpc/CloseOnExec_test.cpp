#include "CloseOnExec.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <boost/asio/error.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include "MessageClient.h"

namespace {

using boost::asio::ip::tcp;
using Korvanta::RPC::AcceptCloseOnExec;
using Korvanta::RPC::OpenCloseOnExec;
using Korvanta::RPC::MessageProtocol::MessageClient;

std::set<int> OpenDescriptors()
{
    std::set<int> found;
    DIR* listing = ::opendir("/proc/self/fd");
    if (listing == nullptr)
        return found;
    while (const dirent* entry = ::readdir(listing)) {
        if (entry->d_name[0] != '.')
            found.insert(std::stoi(entry->d_name));
    }
    found.erase(::dirfd(listing));
    ::closedir(listing);
    return found;
}

/// What the descriptors opened since `before` lead to, for those without close-on-exec.
std::vector<std::string> InheritedSince(const std::set<int>& before)
{
    std::vector<std::string> inherited;
    for (int descriptor : OpenDescriptors()) {
        const int flags = ::fcntl(descriptor, F_GETFD);
        if (before.count(descriptor) != 0 || flags < 0 || (flags & FD_CLOEXEC) != 0)
            continue;
        char target[256] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
        const ssize_t size = ::readlink(link.c_str(), target, sizeof target - 1);
        inherited.push_back(std::to_string(descriptor) + " -> " + (size > 0 ? target : "?"));
    }
    return inherited;
}

// A listener, the connection a message client makes to it, the accepted end of that connection,
// and the descriptors of the loop that serves them: none is inherited by a program started later.
TEST(CloseOnExec, ListenerClientAcceptedSocketAndLoopAreNotInherited)
{
    const std::set<int> before = OpenDescriptors();
    boost::asio::io_context io;
    tcp::acceptor listener(io);
    OpenCloseOnExec(listener, tcp::v4());
    listener.bind(tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.1"), 0));
    listener.listen();

    tcp::socket accepted(io);
    EXPECT_EQ(boost::asio::error::would_block, AcceptCloseOnExec(listener, accepted)); // none waits: no wait
    EXPECT_FALSE(accepted.is_open());

    std::shared_ptr<MessageClient> client = MessageClient::Create(io, "127.0.0.1", listener.local_endpoint().port(), 2);
    EXPECT_FALSE(AcceptCloseOnExec(listener, accepted));
    ASSERT_TRUE(accepted.is_open());

    std::set<int> opened;
    for (int descriptor : OpenDescriptors())
        if (before.count(descriptor) == 0)
            opened.insert(descriptor);
    EXPECT_GE(opened.size(), 4u); // the listener, both ends of the connection, the loop's own
    EXPECT_EQ(std::vector<std::string>{}, InheritedSince(before));

    client->close();
    boost::system::error_code ignored;
    accepted.close(ignored);
    listener.close(ignored);
}

} // namespace
