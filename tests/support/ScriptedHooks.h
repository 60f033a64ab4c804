/*
 * Stands in for the user interface when a test drives a document: the test sets the answers
 * beforehand and reads the counters and lists afterwards.
 */
#pragma once

#include "data/DocumentHooks.h"

#include <QList>
#include <functional>

namespace wbq::test {

// Answers the logon from a queue (an empty queue cancels) and records what
// the document asked for.
class ScriptedHooks final : public DocumentHooks {
public:
    QList<std::optional<LogonInput>> logons;
    QList<LogonRequest> logonRequests;
    // Left empty, it is passed on as no answer.
    std::optional<bool> startTipAnswer;
    int startTipsShown = 0;
    int standardKindsShown = 0;
    int standingOrdersShown = 0;
    QList<int> refreshes;
    bool keepsHistory = false;
    // Lets a test act on the document in the middle of the call; the call is counted even when
    // this is unset.
    std::function<void(CWBQDoc&)> onDueStandingOrders;

    // The request is recorded before the answer is chosen, so cancelled logons show up too. Each
    // answer is used once, so a second logon needs its own entry.
    std::optional<LogonInput> logon(const LogonRequest& request) override {
        logonRequests << request;
        return logons.isEmpty() ? std::nullopt : logons.takeFirst();
    }
    std::optional<bool> showStartTips() override {
        ++startTipsShown;
        return startTipAnswer;
    }
    void showStandardKinds(CWBQDoc&) override { ++standardKindsShown; }
    void showDueStandingOrders(CWBQDoc& doc) override {
        ++standingOrdersShown;
        if (onDueStandingOrders)
            onDueStandingOrders(doc);
    }
    void refresh(CWBQDoc&, int bits) override { refreshes << bits; }
    bool keepsUndoHistory() const override { return keepsHistory; }

    void willLogOn(const QString& client, const QString& password) {
        logons << LogonInput{client, password};
    }
};

} // namespace wbq::test
