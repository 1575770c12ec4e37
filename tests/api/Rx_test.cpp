/*
 * Checks what adoption by a holder does to a receive object: initialisation sets an empty filter
 * through the FilterSet() of the derived class, and if that throws, the object is finalized,
 * deleted and taken out of its parent. A recording subclass logs these calls in order.
 */
#include "Rx.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ChildObject.h"
#include "TreeNode.h"

namespace {

using pvtest::TreeNode;

/// A receive object that records the filters it is given and can be told to refuse them.
class RecordingRx : public API::Rx
{
public:
    RecordingRx(API::AbstractObject& parent, std::vector<std::string>& log, bool refuse = false)
        : API::Rx(parent, "RecordingRx"), mLog(log), mRefuse(refuse)
    {
    }
    ~RecordingRx() override { mLog.push_back("delete"); }

    bool Initialize() override { return Rx::Initialize(); }
    bool Finalize() override
    {
        mLog.push_back("finalize");
        return Rx::Finalize();
    }
    void FilterSet(const std::string& filter) override
    {
        // Logged ahead of the refusal, so that a refused filter still appears in the log while
        // mFilter keeps its former value.
        mLog.push_back("filter '" + filter + "'");
        if (mRefuse)
            throw std::runtime_error("refused");
        mFilter = filter;
    }
    std::string FilterGet() const override { return mFilter; }

private:
    std::vector<std::string>& mLog;
    bool mRefuse;
    // Not empty, so that an empty FilterGet() after adoption proves the initial filter was set.
    std::string mFilter = "unset";
};

TEST(Rx, AdoptionStartsTheObjectWithAnEmptyFilterOfItsOwnClass)
{
    TreeNode port(nullptr, "Port");
    // Has to outlive rx, whose object still writes to it while being finalized and deleted.
    std::vector<std::string> log;
    API::ChildObject<RecordingRx> rx(new RecordingRx(port, log));
    EXPECT_EQ(log, (std::vector<std::string>{"filter ''"}));
    EXPECT_EQ(rx->FilterGet(), "");
    rx->FilterSet("udp");
    EXPECT_EQ(static_cast<const API::Rx&>(*rx).FilterGet(), "udp");
}

TEST(Rx, ARefusedInitialFilterDropsTheHalfMadeObject)
{
    TreeNode port(nullptr, "Port");
    std::vector<std::string> log;
    EXPECT_THROW(API::ChildObject<RecordingRx>(new RecordingRx(port, log, true)), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"filter ''", "finalize", "delete"}));
    EXPECT_TRUE(port.GetMetaDataChildren().empty());
}

} // namespace
