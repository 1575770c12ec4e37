#include "Proxy.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "ExpectMessage.h"

namespace {

struct Subject : proxy::Proxiable<Subject>
{
    int value = 0;
};

void ExpectNullSubject(const proxy::Proxy<Subject>& link)
{
    EXPECT_FALSE(link.IsSet());
    pvtest::ExpectThrowMessage<std::logic_error>([&] { link.Get(); }, "Proxy Subject is null.");
}

TEST(Proxy, EmptyLinkDesignatesNothing)
{
    proxy::Proxy<Subject> link;
    ExpectNullSubject(link);
}

TEST(Proxy, LinkIsClearedWhenTheSubjectDies)
{
    auto subject = std::make_unique<Subject>();
    proxy::Proxy<Subject> first(subject.get());
    proxy::Proxy<Subject> second;
    second.Set(subject.get());
    second.Set(subject.get());  // the same subject again changes nothing
    EXPECT_EQ(first.Get(), subject.get());
    EXPECT_EQ(second.Get(), subject.get());

    subject.reset();
    ExpectNullSubject(first);
    ExpectNullSubject(second);
}

TEST(Proxy, LinkThatDiesFirstLeavesTheSubject)
{
    Subject subject;
    {
        proxy::Proxy<Subject> link(&subject);
        EXPECT_EQ(link.Get(), &subject);
    }
    // The subject's destructor must not touch the dead link (checked by the sanitizers).
}

TEST(Proxy, PointingElsewhereMovesTheLink)
{
    auto first = std::make_unique<Subject>();
    Subject second;
    proxy::Proxy<Subject> link(first.get());
    link.Set(&second);
    first.reset();  // no longer designated: the link keeps pointing at the second subject
    EXPECT_EQ(link.Get(), &second);
    link.Set(nullptr);
    ExpectNullSubject(link);
}

}  // namespace
