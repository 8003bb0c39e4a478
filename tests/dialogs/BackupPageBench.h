// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The backup and restore pages against the local cloud services: the settings bench, an account of
// the test's own signed in through the local sign-in page (a browser that follows its redirect),
// and the real backup and restore workflows writing into a private folder.
#include "../platform/ScratchDirectory.h"
#include "AppTestEnvironment.h"
#include "SettingsBench.h"
#include "TestAccount.h"
#include "app/Backup.h"
#include "app/Restore.h"
#include "app/TalsenConnect.h"
#include "cloud/ClientConfig.h"
#include "platform/MemoryKeychainBackend.h"

#include <cpprest/http_client.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qoru::vael::ui::testing {

class BackupPageBench : public SettingsBench {
protected:
    void SetUp() override
    {
        SettingsBench::SetUp();
        cloud.setAccountId(
            "panels-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        cloud.setBackupPageSize(10);
        cloud.productApi().clearScripts();
        cloud.productApi().clearRequests();
        account = std::make_unique<TalsenConnect>(headless_desktop(browser));
    }
    // Derived fixtures release their pages first.
    void TearDown() override
    {
        backupFlow.reset();
        restoreFlow.reset();
        SettingsBench::TearDown();
        account.reset();
        pump_posted();
        cloud.productApi().clearScripts();
    }

    // Connects a Brantor VX25, signs in and makes the workflows.
    void build()
    {
        connect(sim::AmpModel::BrantorVX25);
        ASSERT_NO_FATAL_FAILURE(signIn());
        makeWorkflows();
    }
    void signIn()
    {
        account->login();
        account->authenticate(browser->redirect);
        ASSERT_TRUE(pump_until([&] { return account->loggedIn.value(); }));
    }
    // The workflows, on the device state (made by start() or connect()).
    void makeWorkflows()
    {
        Backup::Options backupOptions;
        Restore::Options restoreOptions;
        backupOptions.folder = restoreOptions.folder = scratch.path() / "transfers";
        backupFlow = std::make_unique<Backup>(*deviceState, *manager, *account, backupOptions);
        restoreFlow = std::make_unique<Restore>(*deviceState, *manager, *account, restoreOptions);
    }

    // Stores `count` backups of `family` for the signed-in account, newest last, named
    // "<prefix> 1" and up.
    void addBackups(int count, const std::string& family = "brantor-vx", const std::string& prefix = "Set")
    {
        for (int i = 1; i <= count; ++i)
            cloud.addBackup({ 1700000000ull + static_cast<std::uint64_t>(++stamp_), accountId(),
                prefix + " " + std::to_string(i), family, "{}" });
    }
    std::string accountId() const
    {
        return "panels-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::size_t listRequests() const
    {
        std::size_t count = 0;
        for (const auto& request : cloud.productApi().requests())
            count += request.path.rfind("/vael-backup/list", 0) == 0 ? 1 : 0;
        return count;
    }

    sim::SimCloud& cloud = AppTestEnvironment::get().services();
    qoru::testing::ScratchDirectory scratch { "vael-panels-test" };
    RedirectingBrowser* browser = nullptr;
    std::unique_ptr<TalsenConnect> account;
    std::unique_ptr<Backup> backupFlow;
    std::unique_ptr<Restore> restoreFlow;

private:
    int stamp_ = 0;
};

} // namespace qoru::vael::ui::testing
