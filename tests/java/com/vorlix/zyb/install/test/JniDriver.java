package com.vorlix.zyb.install.test;

import com.vorlix.zyb.install.core.JMsgTokenHolder;
import com.vorlix.zyb.install.core.JUREBaseInfo;
import com.vorlix.zyb.install.core.JUREInfo;
import com.vorlix.zyb.install.core.JUREProgressInfo;
import com.vorlix.zyb.install.core.TCPIPProtocol;
import com.vorlix.zyb.install.core.URE;
import com.vorlix.zyb.install.core.UREListener;
import com.vorlix.zyb.install.core.ZYBInstallNativeException;
import com.vorlix.zyb.install.util.IOs;
import com.vorlix.zyb.install.util.IResourceUtil;
import com.vorlix.zyb.install.util.MessageHandler;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/**
 * Drives the engine's natives from a JVM, one group of related checks per
 * process: java JniDriver GROUP [key=value ...]. Prints PASS or the failures.
 */
public final class JniDriver {
  private static final int LOG_TEXT = 0x4000000;
  private static final long FOUR_GIB = 0xFFFFFFFFL;

  private final Check c = new Check();
  private final DriverArgs args;

  private JniDriver(DriverArgs given) {
    args = given;
  }

  public static void main(String[] argv) {
    JniDriver driver = new JniDriver(new DriverArgs(argv));
    String group = argv[0];
    switch (group) {
      case "nulls": driver.nulls(); break;
      case "exception": driver.exception(); break;
      case "records": driver.records(); break;
      case "scrambler": driver.scrambler(); break;
      case "engine": driver.engine(); break;
      case "messages": driver.messages(); break;
      case "tasks": driver.tasks(); break;
      case "log": driver.log(); break;
      case "start": driver.start(); break;
      case "summary": driver.summary(); break;
      case "services": driver.services(); break;
      case "tcpip": driver.tcpip(); break;
      default: throw new IllegalArgumentException("no group " + group);
    }
    System.exit(driver.c.finish(group));
  }

  private static int[] ints(String list) {
    if (list.isEmpty()) return new int[0];
    return Arrays.stream(list.split(",")).mapToInt(Integer::parseInt).toArray();
  }

  // Every native given null for each string or object: its failure value, no exception.
  private void nulls() {
    c.quiet("setInstallDirNative", () -> URE.setInstallDirNative(null));
    c.eq("setProductNative", -1, URE.setProductNative(null));
    c.eq("setLogfileNative", null, URE.setLogfileNative(null));
    c.eq("setTraceFileNative", -1, URE.setTraceFileNative(null));
    c.eq("setResponseFileNative", -1, URE.setResponseFileNative(null));
    c.eq("getFreeDiskSpaceNative", 0L, URE.getFreeDiskSpaceNative(null));
    c.eq("getJavaISOEncodingNative", null, URE.getJavaISOEncodingNative(null));
    c.eq("runSystemCommandNative", -1, URE.runSystemCommandNative(null));
    c.eq("encryptNative", null, URE.encryptNative(null));
    c.eq("decryptNative", null, URE.decryptNative(null));
    TCPIPProtocol protocol = new TCPIPProtocol();
    c.quiet("generateNewServiceNative", () -> URE.generateNewServiceNative(protocol, null));
    c.quiet("generateNewServiceNative object", () -> URE.generateNewServiceNative(null, "i"));
    c.quiet("generateNewTpNameNative", () -> URE.generateNewTpNameNative(protocol, null));
    c.eq("generateNewTpNameNative sets nothing", null, protocol.getDefaultTpName());
    c.quiet("generateNewTpNameNative object", () -> URE.generateNewTpNameNative(null, "i"));
    c.quiet("getDefaultFCMInfoNative", () -> URE.getDefaultFCMInfoNative(protocol, null, 2));
    c.eq("getNewServiceNameNative", null, URE.getNewServiceNameNative(null));
    c.quiet("reserveServiceNative", () -> URE.reserveServiceNative(null));
    c.quiet("unReserveServiceNative", () -> URE.unReserveServiceNative(null));
    c.eq("getExistingPortNumberNative", 0, URE.getExistingPortNumberNative(null));
    c.quiet("writeLogNative", () -> MessageHandler.writeLogNative(null, 0));

    JMsgTokenHolder holder = new JMsgTokenHolder((String) null);
    c.isTrue("holder without first token", holder.getNativeAddress() != 0);
    holder.addToken((String) null);
    holder.removeToken(null);
    c.eq("null token not added", 0, holder.getNumberOfTokens());

    JUREInfo none = new JUREInfo(LOG_TEXT, null, 1, 1, "text");
    c.eq("info without function: no record", 0L, none.getNativeAddress());
    c.eq("no record: message", null, none.getMessage());
    c.eq("no record: type", 0, none.getType());
    c.eq("no record: function", null, none.getFunction());
    c.eq("no record: tokens", null, none.getMsgTokens());
    c.eq("no record: data", null, none.getData());
    c.quiet("no record: setters", () -> {
      none.setMessage("x");
      none.setMsgTokens(holder);
      none.setData(new byte[] {1}, 3);
      none.setFunction("f");
    });

    JUREInfo info = new JUREInfo(LOG_TEXT, "function", 1, 1, null);
    String empty = info.getMessage();
    c.isTrue("info without text: no message", empty == null || empty.isEmpty());
    info.setFunction(null);
    c.eq("setFunction(null) keeps the name", "function", info.getFunction());
    info.setMessage("kept");
    info.setMessage(null);
    c.eq("setMessage(null) keeps the text", "kept", info.getMessage());
    c.quiet("setMsgTokens(null)", () -> info.setMsgTokens(null));
    info.setData(null, 3);
    c.eq("setData(null) empties the data", 0, info.getDataSize());

    JUREProgressInfo progress = new JUREProgressInfo(0x200, 9, 1, null, 1);
    c.eq("progress without function: no record", 0L, progress.getNativeAddress());
    c.eq("no record: task name", null, progress.getTaskName());
    c.eq("no record: task id", 0, progress.getTaskID());
    JUREProgressInfo named = new JUREProgressInfo(0x200, 9, 1, "f", 1);
    named.setTaskName("Named");
    named.setTaskName(null);
    c.eq("setTaskName(null) keeps the name", "Named", named.getTaskName());
  }

  private void exception() {
    ZYBInstallNativeException e = c.raises("testException", 64,
        () -> new ZYBInstallNativeException("", "", 0).testException());
    if (e != null) {
      c.eq("testException method", "testException()", e.getJavaMethod());
      c.eq("testException call", "fakeNativeMethod()", e.getNativeCall());
    }
    c.raises("getStringNative size 0", 5006, () -> URE.getStringNative(1, 0));
    c.raises("getStringNative size -5", 5006, () -> URE.getStringNative(1, -5));
    c.raises("getXIQMsgNative absurd size", 5002,
        () -> URE.getXIQMsgNative(1, Integer.MAX_VALUE));
    c.raises("generateNewServiceNative of a name too long for an instance", 5118,
        () -> URE.generateNewServiceNative(new TCPIPProtocol(), "inst56789"));
    c.raises("getDefaultFCMInfoNative of no ports", 5117,
        () -> URE.getDefaultFCMInfoNative(new TCPIPProtocol(), "inst", 0));
    c.raises("getDefaultFCMInfoNative of a negative count", 5117,
        () -> URE.getDefaultFCMInfoNative(new TCPIPProtocol(), "inst", -4));
  }

  private TCPIPProtocol defaultService(String instance) {
    TCPIPProtocol protocol = new TCPIPProtocol();
    URE.generateNewServiceNative(protocol, instance);
    return protocol;
  }

  private String fcmRange(String instance, int count) {
    TCPIPProtocol protocol = new TCPIPProtocol();
    URE.getDefaultFCMInfoNative(protocol, instance, count);
    return protocol.getDefaultFCMServiceName() + " " + protocol.getDefaultFCMBeginPort() + "-"
        + protocol.getDefaultFCMEndPort();
  }

  // The services file the test wrote: zybc_inst 50000 and zybc_inst0 50001
  // over tcp, udponly 50010 over udp only.
  private void tcpip() {
    c.eq("TCP/IP detected", Boolean.parseBoolean(args.get("tcpip")), URE.isTCPIPSupportedNative());
  }

  private void services() {
    tcpip();
    TCPIPProtocol inst = defaultService("inst");
    c.eq("default name", "zybc_inst", inst.getDefaultServiceName());
    c.eq("default port from the file", 50000, inst.getDefaultPortNumber());
    // A deleted protocol object releases its defaults: what the wizard keeps
    // it reserves itself.
    c.eq("generated port", 50002, defaultService("new").getDefaultPortNumber());
    c.eq("the same port again", 50002, defaultService("other").getDefaultPortNumber());
    URE.reservePortsNative(50002, 50003);
    c.eq("past reserved ports", 50004, defaultService("third").getDefaultPortNumber());
    URE.unReservePortsNative(50002, 50003);
    c.eq("released ports", 50002, defaultService("fourth").getDefaultPortNumber());
    URE.reservePortsNative(-1, 50002);  // refused: nothing reserved
    c.eq("negative port reserves nothing", 50002, defaultService("fifth").getDefaultPortNumber());

    c.eq("FCM range of the default size", "ZYB_inst 60000-60003", fcmRange("inst", 9999));
    c.eq("FCM range of two ports", "ZYB_inst 60000-60001", fcmRange("inst", 2));
    URE.reservePortsNative(60000, 60001);
    c.eq("FCM range past reserved ports", "ZYB_inst 60002-60005", fcmRange("inst", 4));
    URE.unReservePortsNative(60000, 60001);
    c.eq("FCM range after release", "ZYB_inst 60000-60003", fcmRange("inst", 4));

    // A setter that throws ends the native: the next setter is not called.
    TCPIPProtocol refusing = new TCPIPProtocol() {
      @Override
      public void setDefaultServiceName(String name) {
        throw new IllegalStateException("refused " + name);
      }
    };
    try {
      URE.generateNewServiceNative(refusing, "inst");
      c.isTrue("a throwing setter: its exception reaches Java", false);
    } catch (IllegalStateException expected) {
      c.eq("the setter's exception", "refused zybc_inst", expected.getMessage());
    }
    c.eq("no port after the throwing setter", 0, refusing.getDefaultPortNumber());

    URE.reserveServiceNative("fresh");
    c.eq("reserved name", "fresh0", URE.getNewServiceNameNative("fresh"));
    URE.unReserveServiceNative("fresh");
    c.eq("released name", "fresh", URE.getNewServiceNameNative("fresh"));

    c.eq("port of a tcp entry", 50000, URE.getExistingPortNumberNative("zybc_inst"));
    c.eq("udp entry only", 0, URE.getExistingPortNumberNative("udponly"));
    c.eq("absent entry", 0, URE.getExistingPortNumberNative("absent"));
    c.eq("name taken twice", "zybc_inst1", URE.getNewServiceNameNative("zybc_inst"));
    c.eq("name in use over udp only", "udponly", URE.getNewServiceNameNative("udponly"));
    c.eq("free name", "fresh", URE.getNewServiceNameNative("fresh"));
    c.raises("name longer than a service name", -1,
        () -> URE.getNewServiceNameNative("n".repeat(80)));
  }

  // Token holders and event records that Java makes; handles are full addresses.
  private void records() {
    JMsgTokenHolder holder = new JMsgTokenHolder("first");
    c.isTrue("holder handle above 4 GiB", holder.getNativeAddress() > FOUR_GIB);
    holder.addToken(-42);
    holder.addToken("third");
    c.eq("tokens", 3, holder.getNumberOfTokens());
    c.eq("token 0", "first", holder.getTokenAt(0));
    c.eq("int token", "-42", holder.getTokenAt(1));
    c.eq("string token", "third", holder.getTokenAt(2));
    c.eq("token at count", "", holder.getTokenAt(3));
    c.eq("token at -1", "", holder.getTokenAt(-1));
    c.eq("total size", 13, holder.getTotalTokenSize());
    holder.removeTokenAt(7);
    holder.removeTokenAt(-1);
    c.eq("index without token changes nothing", 3, holder.getNumberOfTokens());

    JUREInfo info = new JUREInfo(LOG_TEXT, "Java.fn", 7, -1, "hello");
    c.isTrue("info handle above 4 GiB", info.getNativeAddress() > FOUR_GIB);
    c.eq("info", -1, info.getInfo());
    c.eq("type", LOG_TEXT, info.getType());
    c.eq("tpoint", 7, info.getTPoint());
    c.eq("function", "Java.fn", info.getFunction());
    c.eq("message", "hello", info.getMessage());
    c.eq("message size", 5, info.getMessageSize());
    c.eq("literal has no number", 0, info.getMsgNumber());
    c.eq("no tokens yet", null, info.getMsgTokens());
    info.setData(new byte[] {1, 0, -1}, 3);
    c.eq("data size", 3, info.getDataSize());
    c.eq("data type", 3, info.getDataType());
    c.isTrue("data", Arrays.equals(new byte[] {1, 0, -1}, info.getData()));
    info.setType(LOG_TEXT + 1);
    info.setTPoint(8);
    info.setInfo(12);
    c.eq("set type", LOG_TEXT + 1, info.getType());
    c.eq("set tpoint", 8, info.getTPoint());
    c.eq("set info", 12, info.getInfo());

    info.setMsgTokens(holder);
    holder.dispose();
    c.eq("disposed holder", 0L, holder.getNativeAddress());
    c.eq("disposed holder reads nothing", 0, holder.getNumberOfTokens());
    holder.dispose();
    JMsgTokenHolder copy = info.getMsgTokens();
    c.isTrue("record's tokens", copy != null && copy.getNumberOfTokens() == 3);
    if (copy != null) {
      c.eq("copied token", "third", copy.getTokenAt(2));
      copy.removeTokenAt(0);
      copy.dispose();
    }
    JMsgTokenHolder again = info.getMsgTokens();
    c.isTrue("record keeps its own tokens", again != null && again.getNumberOfTokens() == 3);

    JUREProgressInfo end = new JUREProgressInfo(0x400, 9, 2, "Java.progress", 3);
    c.isTrue("progress handle above 4 GiB", end.getNativeAddress() > FOUR_GIB);
    c.eq("progress type", 0x400, end.getProgressType());
    c.eq("type bits", 0x8000400, end.getType());
    c.eq("status of an end", 2, end.getStatus());
    c.eq("running time of an end", -1, end.getRunningTime());
    c.eq("percent of an end", -1, end.getPercent());
    c.eq("task", 9, end.getTaskID());
    c.eq("not a fileset", false, end.isFileset());
    end.setProgressType(0x200);
    end.setRunningTime(5);
    end.setTaskID(11);
    end.setTaskName("Copying");
    c.eq("running time of a start", 5, end.getRunningTime());
    c.eq("status of a start", -1, end.getStatus());
    c.eq("set task", 11, end.getTaskID());
    c.eq("task name", "Copying", end.getTaskName());
    c.quiet("no native listeners", end::sendToNativeLayer);
  }

  private void scrambler() {
    // The engine's text goes out in the platform encoding: 0xE9 is one character.
    c.eq("decrypt to a platform byte", "\u00e9", URE.decryptNative(args.get("scrambledE9")));
    c.eq("decrypt of a length not a multiple of 3", null, URE.decryptNative("1234"));
    StringBuilder plain = new StringBuilder();
    for (int i = 0; i < 1000; ++i) plain.append((char) ('a' + i % 26));
    String scrambled = URE.encryptNative(plain.toString());
    c.eq("three characters per byte", 3000, scrambled == null ? -1 : scrambled.length());
    c.eq("round trip", plain.toString(), URE.decryptNative(scrambled));
    c.eq("empty", "", URE.encryptNative(""));
    // Java text comes in as modified UTF-8: one character, two bytes.
    String two = URE.encryptNative("\u00e9");
    c.eq("a character of two bytes", 6, two == null ? -1 : two.length());
  }

  private void engine() {
    c.eq("initializeNative", 0, URE.initializeNative());
    c.eq("initializeNative again", 5009, URE.initializeNative());
    c.eq("setProductNative", 0, URE.setProductNative("ZYBEE"));
    c.isTrue("getTempDirNative", URE.getTempDirNative() != null);
    c.isTrue("getBuildTimeNative", URE.getBuildTimeNative() > 0);
    c.isTrue("getFreeDiskSpaceNative", URE.getFreeDiskSpaceNative("/") > 0);
    ZYBInstallNativeException noDisk = null;
    try {
      URE.getFreeDiskSpaceNative("/nonexistent/zyb");
    } catch (ZYBInstallNativeException e) {
      noDisk = e;
    }
    c.isTrue("getFreeDiskSpaceNative of a missing path raises",
        noDisk != null && noDisk.getReturnCode() != 0
            && "ossgetDiskInfo".equals(noDisk.getNativeCall()));
    c.eq("encoding of a Japanese locale", "EUC_JP", URE.getJavaISOEncodingNative("ja_JP.eucJP"));
    c.eq("encoding of a German locale", "ISO8859_1", URE.getJavaISOEncodingNative("de_DE"));
    c.eq("is64BitEnabledNative", false, IOs.is64BitEnabledNative());
    c.eq("checkPelosKelrunNative", null, IOs.checkPelosKelrunNative());
    c.eq("isAPPCSupportedNative", false, URE.isAPPCSupportedNative());
    TCPIPProtocol protocol = new TCPIPProtocol();
    URE.generateNewTpNameNative(protocol, "zybinst1");
    c.eq("generateNewTpNameNative", "OBSOLETE", protocol.getDefaultTpName());
    c.eq("runSystemCommandNative", 3 << 8, URE.runSystemCommandNative("exit 3"));
    c.eq("setTraceFileNative unopenable", 5054,
        URE.setTraceFileNative("/nonexistent/zyb/trace.txt"));
    c.eq("setTraceNative on", 0, URE.setTraceNative(true));
    c.eq("setTraceNative on again", 5009, URE.setTraceNative(true));
    c.eq("setTraceNative off", 0, URE.setTraceNative(false));

    // Outside an entry native no engine event becomes a Java object.
    c.eq("setupEnvironment", 0, JUREBaseInfo.setupEnvironment());
    c.eq("setupEnvironment again", -1, JUREBaseInfo.setupEnvironment());
    Recorder recorder = new Recorder();
    JUREBaseInfo.addListener(recorder);
    MessageHandler.writeLogNative("outside".getBytes(StandardCharsets.US_ASCII), 0);
    c.eq("events outside an entry native", 0, recorder.seen.size());

    // Inside an entry native the engine's reports reach Java before the exception.
    c.raises("setResponseFileNative of a missing file", 5014,
        () -> URE.setResponseFileNative("/nonexistent/zyb/missing.rsp"));
    boolean sawError = false;
    for (Recorder.Seen s : recorder.seen) sawError |= !s.progress && s.type == LOG_TEXT + 1;
    c.isTrue("the error report reached Java: " + recorder, sawError);
  }

  // Catalogue lookups: the image's catalogue holds message 7001 "Hello %1".
  private void messages() {
    URE.setInstallDirNative(args.get("image"));
    c.eq("getStringNative", "Hello %1", URE.getStringNative(7001, 100));
    ZYBInstallNativeException e = null;
    try {
      URE.getStringNative(7999, 100);
    } catch (ZYBInstallNativeException missing) {
      e = missing;
    }
    c.isTrue("missing message raises", e != null && e.getReturnCode() != 0);
    JUREInfo info = new JUREInfo(LOG_TEXT, "fn", 1, 0, "literal");
    info.setMsgNumber(7001);
    JMsgTokenHolder tokens = new JMsgTokenHolder("world");
    info.setMsgTokens(tokens);
    c.eq("message number", 7001, info.getMsgNumber());
    c.eq("resolved message", "Hello world", info.getMessage());
    JUREProgressInfo start = new JUREProgressInfo(0x200, 9, 0, "fn", 1);
    c.eq("task name from the catalogue", "Installing packages", start.getTaskName());
  }

  private void tasks() {
    c.eq("initializeNative", 0, URE.initializeNative());
    if (args.has("installDir")) URE.setInstallDirNative(args.optional("installDir"));
    String rsp = args.optional("rsp");
    if (rsp != null) c.eq("setResponseFileNative", 0, URE.setResponseFileNative(rsp));
    c.eq("task ids", args.get("ids"), join(URE.getTaskIDsNative()));
    c.eq("estimated times", args.get("times"), join(URE.getTaskEstTimesNative()));
  }

  private static String join(int[] values) {
    if (values == null) return "null";
    StringBuilder out = new StringBuilder();
    for (int v : values) out.append(out.length() == 0 ? "" : ",").append(v);
    return out.toString();
  }

  private void log() {
    c.eq("setLogfileNative", null, URE.setLogfileNative(args.get("log")));
    c.eq("initializeNative", 0, URE.initializeNative());
    JUREBaseInfo.setupEnvironment();
    Recorder recorder = new Recorder();
    JUREBaseInfo.addListener(recorder);
    MessageHandler.writeLogNative("hello from the wizard".getBytes(StandardCharsets.US_ASCII), 0);
    MessageHandler.writeLogNative("kept part\0dropped part".getBytes(StandardCharsets.US_ASCII), 0);
    MessageHandler.writeLogNative("no terminator".getBytes(StandardCharsets.US_ASCII), 0);
    c.eq("log lines are no Java events outside an entry native", 0, recorder.seen.size());
    String gui = URE.openLogFileNative();
    c.isTrue("GUI log file written", gui != null && new File(gui).isFile());
    URE.closeLogFileNative();
    c.isTrue("GUI log file removed", gui != null && !new File(gui).exists());
    URE.cleanupNative();
    c.quiet("an event after cleanup",
        () -> MessageHandler.writeLogNative(
            "after cleanup".getBytes(StandardCharsets.US_ASCII), 0));
  }

  // One run of the install with the package task: every event reaches the
  // listeners during startNative, a throwing listener changes nothing, and a
  // kept event reads nothing once its notification is over.
  private void start() {
    c.eq("setupEnvironment", 0, JUREBaseInfo.setupEnvironment());
    c.eq("initializeNative", 0, URE.initializeNative());
    URE.setInstallDirNative(args.get("installDir"));
    c.eq("setLogfileNative", null, URE.setLogfileNative(args.get("log")));
    c.eq("setResponseFileNative", 0, URE.setResponseFileNative(args.get("rsp")));
    Recorder recorder = new Recorder();
    JUREBaseInfo.addListener(recorder);
    // An engine event that another thread causes meanwhile stays in the engine.
    boolean[] threadRan = {false};
    JUREBaseInfo.addListener(new UREListener() {
      @Override
      public void eventOccurred(JUREBaseInfo event) {
        if (threadRan[0]) return;
        threadRan[0] = true;
        Thread other = new Thread(() -> MessageHandler.writeLogNative(
            "from another thread".getBytes(StandardCharsets.US_ASCII), 0));
        other.start();
        try {
          other.join();
        } catch (InterruptedException e) {
          Thread.currentThread().interrupt();
        }
      }
    });
    int[] thrown = {0};
    JUREBaseInfo.addListener(event -> {
      ++thrown[0];
      throw new IllegalStateException("a listener that fails");
    });
    URE.startProgressMonitorNative();
    URE.startProgressMonitorNative();
    int rc = URE.startNative();
    c.eq("run result", Integer.parseInt(args.get("result")), rc);
    // The package task reports each set's start and end, and its own percentage.
    c.isTrue("set start reached Java: " + recorder,
        recorder.sawProgressType(JUREProgressInfo.TASK_START));
    c.isTrue("set end reached Java", recorder.sawProgressType(JUREProgressInfo.TASK_END));
    c.isTrue("task percentage reached Java", recorder.sawProgress(JUREProgressInfo.PERCENT, 9));
    c.isTrue("messages reached Java", recorder.messages() > 0);
    c.eq("the failing listener saw every event", recorder.seen.size(), thrown[0]);
    c.isTrue("another thread ran", threadRan[0]);
    for (Recorder.Seen s : recorder.seen) {
      c.isTrue("event of another thread reached Java",
          s.message == null || !s.message.contains("from another thread"));
    }
    boolean allCleared = true;
    for (JUREBaseInfo kept : recorder.kept) {
      allCleared &= kept.getNativeAddress() == 0 && kept.getType() == 0
          && kept.getFunction() == null;
    }
    c.isTrue("kept events read nothing", allCleared);
    int seen = recorder.seen.size();
    MessageHandler.writeLogNative("after the run".getBytes(StandardCharsets.US_ASCII), 0);
    c.eq("no events after the run", seen, recorder.seen.size());
    URE.cleanupNative();
  }

  private void summary() {
    URE.setInstallDirNative(args.get("installDir"));
    String[] tokens = args.get("tokens").split(",");
    IResourceUtil.setCompName(tokens[0], "Java name of the first set");
    StringBuilder tooLong = new StringBuilder();
    for (int i = 0; i < 1100; ++i) tooLong.append('L');
    if (tokens.length > 1) IResourceUtil.setCompName(tokens[1], tooLong.toString());
    c.eq("setResponseFileNative", 0, URE.setResponseFileNative(args.get("rsp")));
    String summary = URE.getSummaryNative();
    c.isTrue("summary", summary != null);
    if (summary == null) return;
    c.isTrue("Java name on the summary", summary.contains("Java name of the first set"));
    c.isTrue("a name beyond the buffer is left off", !summary.contains("LLLLLLLLLLLLLLLL"));
  }
}
