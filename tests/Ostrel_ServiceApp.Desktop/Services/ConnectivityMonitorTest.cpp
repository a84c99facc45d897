#include "Ostrel_ServiceApp.Desktop/Services/ConnectivityMonitor.h"

#include <QNetworkInformation>

#include <gtest/gtest.h>

using Ostrel_ServiceApp::Desktop::Services::ConnectivityMonitor;

// Without a backend the probe alone decides, so the monitor never reports the device offline.
TEST(ConnectivityMonitorTest, ReportsOfflineOnlyWhenTheBackendSaysSo)
{
    const ConnectivityMonitor monitor;
    EXPECT_EQ(monitor.HasBackend(), QNetworkInformation::instance() != nullptr);
    if (!monitor.HasBackend()) {
        EXPECT_TRUE(monitor.IsOnline());
        return;
    }
    const auto reachability = QNetworkInformation::instance()->reachability();
    EXPECT_EQ(monitor.IsOnline(), reachability != QNetworkInformation::Reachability::Disconnected);
}
