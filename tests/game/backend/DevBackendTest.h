#pragma once
// The backend fixture over a real socket to a dev backend of its own, started for each test.
#include "BackendFixture.h"
#include "platform/net/DevServerProcess.h"

namespace tabrix_test {

class DevBackendTest : public BackendTest {
  protected:
    bool useFakeTransport() const override { return false; }

    void SetUp() override {
        BackendTest::SetUp();
        server_ = std::make_unique<tabrix::test::DevServerProcess>("src/main.js",
                                                                   std::vector<std::string>{"--quiet"});
        ASSERT_GT(server_->port(), 0) << server_->error();
    }
    void TearDown() override {
        BackendTest::TearDown();
        server_.reset();
    }

    std::unique_ptr<tabrix::test::DevServerProcess> server_;
};

} // namespace tabrix_test
