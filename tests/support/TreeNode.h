#ifndef PV_TESTS_TREENODE_H
#define PV_TESTS_TREENODE_H

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "AbstractObject.h"
#include "Proxy.h"

namespace pvtest {

/// Life events of test objects, in the order they happened ("init A", "finalize A",
/// "delete A", "refresh A").
using EventLog = std::vector<std::string>;

/// A plain API object for tree tests: records its life events and can be told to fail.
class TreeNode : public API::AbstractObject, public proxy::Proxiable<TreeNode>
{
public:
    TreeNode(API::AbstractObject* parent, const std::string& name, EventLog* log = nullptr)
        : API::AbstractObject(parent, name), mLabel(name), mLog(log)
    {
    }

    ~TreeNode() override { Record("delete"); }

    bool Initialize() override
    {
        Record("init");
        if (onInitialize) {
            onInitialize();
        }
        return API::AbstractObject::Initialize();
    }

    bool Finalize() override
    {
        Record("finalize");
        if (onFinalize) {
            onFinalize();
        }
        return API::AbstractObject::Finalize();
    }

    void RefreshImpl() override
    {
        Record("refresh");
        if (onRefresh) {
            onRefresh();
        }
    }

    const std::string& Label() const { return mLabel; }

    /// Extra work (or a failure) for the life steps.
    std::function<void()> onInitialize;
    std::function<void()> onFinalize;
    std::function<void()> onRefresh;

private:
    void Record(const char* event)
    {
        if (mLog != nullptr) {
            mLog->push_back(std::string(event) + " " + mLabel);
        }
    }

    std::string mLabel;
    EventLog* mLog;
};

/// A second kind of node, unrelated to TreeNode, for searches by type.
class OtherNode : public API::AbstractObject
{
public:
    using API::AbstractObject::AbstractObject;

    bool Initialize() override { return API::AbstractObject::Initialize(); }
    bool Finalize() override { return API::AbstractObject::Finalize(); }
};

}  // namespace pvtest

#endif
