// Machine facts for the segmentation probe, read from fixture sysfs trees and
// id databases, and the seams that stand in for the rest.
#include "sysinfo.h"

#include "ktvotest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <chrono>
#include <thread>

namespace SysInfo = KtVoPlatform::SysInfo;

namespace {

const QByteArray kPciIds =
    "# pci.ids excerpt\n"
    "#\tcomment line\n"
    "1002  Advanced Micro Devices, Inc. [AMD/ATI]\n"
    "\t67df  Ellesmere [Radeon RX 470/480/570/570X/580/580X/590]\n"
    "\t\t1002 0b37  Radeon RX 580 OEM\n"
    "10de  NVIDIA Corporation\n"
    "\t1f91  TU117M [GeForce GTX 1650 Mobile / Max-Q]\r\n"
    "\t1f99  TU117M\n"
    "8086  Intel Corporation\n"
    "\t3e92  CoffeeLake-S GT2 [UHD Graphics 630]\n"
    "C 03  Display controller\n"
    "\t00  VGA compatible controller\n";

TEST(SysInfoPciIds, NamesVendorAndDevice) {
    struct Row {
        quint16 vendor, device;
        const char* name;
    };
    const Row rows[] = {
        {0x10de, 0x1f91, "NVIDIA Corporation TU117M [GeForce GTX 1650 Mobile / Max-Q]"},
        {0x1002, 0x67df,
         "Advanced Micro Devices, Inc. [AMD/ATI] Ellesmere [Radeon RX 470/480/570/570X/580/580X/590]"},
        {0x8086, 0x3e92, "Intel Corporation CoffeeLake-S GT2 [UHD Graphics 630]"},
        {0x10de, 0x0b37, ""},  // a subsystem id is no device
        {0x1002, 0x1f91, ""},  // another maker's device
        {0x1234, 0x0000, ""},  // unknown maker
        {0x0003, 0x0000, ""},  // the class list is not a vendor list
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.vendor << ":" << row.device);
        EXPECT_EQ(SysInfo::pciDeviceName(kPciIds, row.vendor, row.device), QByteArray(row.name));
    }
    EXPECT_TRUE(SysInfo::pciDeviceName(QByteArray(), 0x10de, 0x1f91).isEmpty());
}

// A sysfs drm folder: cardN/device/{vendor,device[,mem_info_vram_total]}.
class SysInfoDrm : public ::testing::Test {
protected:
    void SetUp() override { m_dir = KtVoTest::tempRoot() + "/drm"; }
    void TearDown() override {
        SysInfo::setDrmDir(QString());
        SysInfo::setPciIdsFile(QString());
        SysInfo::setGraphicsAdaptersOverride(nullptr);
    }
    void card(const QString& name, const QByteArray& vendor, const QByteArray& device,
              const QByteArray& vram = QByteArray()) {
        const QString path = m_dir + '/' + name + "/device";
        ASSERT_TRUE(QDir().mkpath(path));
        write(path + "/vendor", vendor + '\n');
        write(path + "/device", device + '\n');
        if (!vram.isEmpty()) write(path + "/mem_info_vram_total", vram + '\n');
    }
    static void write(const QString& path, const QByteArray& data) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QString m_dir;
};

TEST_F(SysInfoDrm, CardsInNumericOrderConnectorsSkipped) {
    card("card10", "0x8086", "0x3e92");
    card("card2", "0x10de", "0x1f91");
    card("card0", "0x1002", "0x67df", "8589934592");
    card("card0-HDMI-A-1", "0x1002", "0x67df");
    card("renderD128", "0x10de", "0x1f91");
    card("card3", "garbage", "0x1f91");
    const QList<SysInfo::GraphicsAdapter> list = SysInfo::drmAdapters(m_dir, kPciIds);
    ASSERT_EQ(list.size(), 3);
    EXPECT_TRUE(list[0].description.startsWith("Advanced Micro Devices"));
    EXPECT_EQ(list[0].dedicatedVideoMemory, 8589934592ull);
    EXPECT_EQ(list[1].description, "NVIDIA Corporation TU117M [GeForce GTX 1650 Mobile / Max-Q]");
    EXPECT_EQ(list[1].dedicatedVideoMemory, 0u);
    EXPECT_EQ(list[2].description, "Intel Corporation CoffeeLake-S GT2 [UHD Graphics 630]");
}

TEST_F(SysInfoDrm, WithoutTheDatabaseTheMakerStillShows) {
    card("card0", "0x10de", "0x1f91");
    card("card1", "0x1002", "0x67df");
    card("card2", "0x8086", "0x3e92");
    card("card3", "0x1af4", "0x1050");
    const QList<SysInfo::GraphicsAdapter> list = SysInfo::drmAdapters(m_dir, QByteArray());
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].description, "NVIDIA device 0x1f91");
    EXPECT_EQ(list[1].description, "AMD device 0x67df");
    EXPECT_EQ(list[2].description, "Intel device 0x3e92");
    EXPECT_EQ(list[3].description, "vendor 0x1af4 device 0x1050");
    EXPECT_TRUE(SysInfo::drmAdapters(m_dir + "/absent", kPciIds).isEmpty());
}

TEST_F(SysInfoDrm, SystemListReadsTheConfiguredFoldersUnlessOverridden) {
    card("card0", "0x10de", "0x1f91");
    write(KtVoTest::tempRoot() + "/pci.ids", kPciIds);
    SysInfo::setDrmDir(m_dir);
    SysInfo::setPciIdsFile(KtVoTest::tempRoot() + "/pci.ids");
    QList<SysInfo::GraphicsAdapter> list = SysInfo::graphicsAdapters();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].description, "NVIDIA Corporation TU117M [GeForce GTX 1650 Mobile / Max-Q]");

    QList<SysInfo::GraphicsAdapter> fixed;
    SysInfo::GraphicsAdapter a;
    a.description = "made up";
    fixed.append(a);
    SysInfo::setGraphicsAdaptersOverride(&fixed);
    list = SysInfo::graphicsAdapters();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].description, "made up");
}

TEST(SysInfoProcessor, BrandCountAndCounter) {
    // The brand of this machine: CPUID where there is one, else the kernel's name.
    const QByteArray brand = SysInfo::processorBrand();
    EXPECT_FALSE(brand.isEmpty());
    const QByteArray cpuid = SysInfo::cpuidBrand();
    EXPECT_EQ(brand, cpuid.isEmpty() ? SysInfo::processorName().toUtf8() : cpuid);
    EXPECT_FALSE(brand.contains('\0'));

    const QByteArray made = "AMD Ryzen 7 5800H with Radeon Graphics";
    SysInfo::setProcessorBrandOverride(&made);
    EXPECT_EQ(SysInfo::processorBrand(), made);
    SysInfo::setProcessorBrandOverride(nullptr);
    EXPECT_EQ(SysInfo::processorBrand(), brand);

    EXPECT_GE(SysInfo::logicalProcessorCount(), 1);
    SysInfo::setLogicalProcessorCountOverride(12);
    EXPECT_EQ(SysInfo::logicalProcessorCount(), 12);
    SysInfo::setLogicalProcessorCountOverride(0);
    EXPECT_GE(SysInfo::logicalProcessorCount(), 1);

    const quint64 before = SysInfo::timeStampCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(SysInfo::timeStampCounter(), before);
}

TEST(SysInfoVersion, BothPathsReportTenUnlessSetOtherwise) {
    struct Row {
        const char* what;
        SysInfo::OsVersion (*read)();
        void (*set)(const SysInfo::OsVersion*);
    };
    const Row rows[] = {
        {"version call", &SysInfo::osVersion, &SysInfo::setOsVersionOverride},
        {"process block", &SysInfo::osVersionFromProcessBlock, &SysInfo::setProcessBlockVersionOverride},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SysInfo::OsVersion v = row.read();
        EXPECT_TRUE(v.ok);
        EXPECT_EQ(v.major, 10);
        EXPECT_EQ(v.minor, 0);
        SysInfo::OsVersion old;
        old.ok = true;
        old.major = 6;
        old.minor = 1;
        row.set(&old);
        v = row.read();
        EXPECT_EQ(v.major, 6);
        EXPECT_EQ(v.minor, 1);
        SysInfo::OsVersion failed;
        row.set(&failed);
        EXPECT_FALSE(row.read().ok);
        row.set(nullptr);
        EXPECT_EQ(row.read().major, 10);
    }
}

}  // namespace

// The machine id text in the shape of "wmic csproduct get UUID".
TEST(SysInfoMachineUuid, CommandTextFromTheMachineIdFile) {
    const QByteArray line = "\r\r\n";
    const QByteArray header = QByteArray("UUID").leftJustified(38, ' ') + line;
    struct Row {
        const char* file;
        QByteArray output;
    };
    const Row rows[] = {
        {"3d1219c7c4c5404aaa1f6d2a48adfda4\n",
         header + "3D1219C7-C4C5-404A-AA1F-6D2A48ADFDA4  " + line + line},
        {"  0123456789ABCDEFabcdef0123456789  ",
         header + "01234567-89AB-CDEF-ABCD-EF0123456789  " + line + line},
        {"", QByteArray()},
        {"3d1219c7c4c5404aaa1f6d2a48adfda", QByteArray()},    // one digit short
        {"3d1219c7c4c5404aaa1f6d2a48adfda40", QByteArray()},  // one digit long
        {"3d1219c7-c4c5-404a-aa1f-6d2a48adfda4", QByteArray()},
        {"zd1219c7c4c5404aaa1f6d2a48adfda4", QByteArray()},
    };
    const QString file = KtVoTest::tempRoot() + "/machine-id";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        EXPECT_EQ(SysInfo::machineUuidOutputFor(row.file), row.output);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(row.file);
        f.close();
        SysInfo::setMachineIdFile(file);
        EXPECT_EQ(SysInfo::machineUuidCommandOutput(), row.output);
    }
    SysInfo::setMachineIdFile(KtVoTest::tempRoot() + "/no-such-file");
    EXPECT_TRUE(SysInfo::machineUuidCommandOutput().isEmpty());
    SysInfo::setMachineIdFile(QString());
    EXPECT_EQ(SysInfo::machineIdFile(), QString());
    // The system's file, where the machine has one, gives the same shape.
    const QByteArray system = SysInfo::machineUuidCommandOutput();
    if (!system.isEmpty()) {
        EXPECT_TRUE(system.startsWith(header)) << system.toStdString();
    }
}

// The firmware's product name, trimmed; a missing file reads as empty.
TEST(SysInfoProductName, ReadsTheDmiFileTrimmed) {
    const QString file = KtVoTest::tempRoot() + "/product_name";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("VMware Virtual Platform\n");
    f.close();
    SysInfo::setProductNameFile(file);
    EXPECT_EQ(SysInfo::productName(), QStringLiteral("VMware Virtual Platform"));
    SysInfo::setProductNameFile(KtVoTest::tempRoot() + "/no-such-file");
    EXPECT_EQ(SysInfo::productName(), QString());
    SysInfo::setProductNameFile(QString());
    EXPECT_EQ(SysInfo::productNameFile(), QString());
}
