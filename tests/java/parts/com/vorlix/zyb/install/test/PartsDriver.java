package com.vorlix.zyb.install.test;

import com.vorlix.zyb.install.core.Database;
import com.vorlix.zyb.install.core.JMsgTokenHolder;
import com.vorlix.zyb.install.core.JUREInfo;
import com.vorlix.zyb.install.core.URE;
import com.vorlix.zyb.install.core.User;
import com.vorlix.zyb.install.core.UserQueryTimedOutException;
import com.vorlix.zyb.install.gui.wizard.SetupWizardPage;
import com.vorlix.zyb.install.gui.wizard.ZYBSetupWizard;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Objects;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CyclicBarrier;

/**
 * Drives natives through classes that have only the members the engine relies on
 * (not the wizard's own classes), one group per process: java PartsDriver GROUP
 * [key=value ...]. The two-thread groups run each round twice, both threads at
 * once and the second one a little later, and compare what every call answered
 * with what the same call answers alone.
 */
public final class PartsDriver {
  private static final String CONSTRUCTION_TEXT =
      "User query operation timed out during native object construction.";

  private final Check c = new Check();
  private final DriverArgs args;

  private PartsDriver(DriverArgs given) {
    args = given;
  }

  public static void main(String[] argv) throws Exception {
    PartsDriver driver = new PartsDriver(new DriverArgs(argv));
    String group = argv[0];
    switch (group) {
      case "tokens": driver.tokens(); break;
      case "tablespace": driver.tablespace(); break;
      case "lookups": driver.lookups(); break;
      case "pages": driver.pages(); break;
      default: throw new IllegalArgumentException("no group " + group);
    }
    System.exit(driver.c.finish(group));
  }

  // --- the tokens of a message record ---

  private static List<String> tokensOf(JMsgTokenHolder holder) {
    List<String> tokens = new ArrayList<>();
    for (int i = 0; i < holder.getNumberOfTokensNative(); ++i) tokens.add(holder.getTokenAtNative(i));
    return tokens;
  }

  private void tokens() {
    JMsgTokenHolder given = new JMsgTokenHolder();
    given.nativeObjAddr = given.createNewMsgTokenHolderNative("zybinst1");
    given.addTokenNative("50000");
    JUREInfo record = new JUREInfo(0);
    record.nativeObjAddr = record.createNewUREInfoNative(0x4000000, "fn", 1, 0, "text");
    c.eq("a record without tokens gives none", null, record.getMsgTokensNative());
    record.setMsgTokensNative(given);
    given.finalizeNative();

    JMsgTokenHolder first = record.getMsgTokensNative();
    JMsgTokenHolder second = record.getMsgTokensNative();
    c.isTrue("a holder", first != null && second != null);
    if (first == null || second == null) return;
    c.isTrue("with an engine holder of its own", first.nativeObjAddr != 0);
    c.isTrue("each its own", first.nativeObjAddr != second.nativeObjAddr);
    c.eq("the record's tokens", List.of("zybinst1", "50000"), tokensOf(first));
    first.finalizeNative();
    c.eq("the record keeps its tokens", List.of("zybinst1", "50000"), tokensOf(second));
    second.finalizeNative();
    c.eq("and hands them out again", List.of("zybinst1", "50000"),
        tokensOf(record.getMsgTokensNative()));
  }

  // --- the tablespace question ---

  // asks=ALIAS/TABLESPACE/ANSWER,...: each answered without an exception.
  private void tablespace() {
    for (String ask : args.get("asks").split(",")) {
      String[] part = ask.split("/", -1);
      Object answer;
      try {
        answer = Database.hasTablespaceNative(part[0], part[1]);
      } catch (RuntimeException e) {
        answer = e;
      }
      c.eq(part[0] + "/" + part[1], Boolean.parseBoolean(part[2]), answer);
    }
  }

  // --- two threads at once ---

  /** One call of a thread: what it answered, or what it threw. */
  private interface Call {
    Object answer() throws Exception;
  }

  /**
   * Both threads make their calls rounds times at once and rounds times with the
   * second one started later; every answer must be the expected one.
   */
  private void twoThreads(String what, Call one, Call two, Object expectOne, Object expectTwo,
      int rounds, long laterMillis) throws Exception {
    List<Object> seenOne = new ArrayList<>();
    List<Object> seenTwo = new ArrayList<>();
    for (int round = 0; round < 2 * rounds; ++round) {
      long later = round % 2 == 0 ? 0 : laterMillis;
      CyclicBarrier start = new CyclicBarrier(2);
      Thread first = new Thread(() -> seenOne.add(call(one, start, 0)));
      Thread second = new Thread(() -> seenTwo.add(call(two, start, later)));
      first.start();
      second.start();
      first.join();
      second.join();
    }
    for (int round = 0; round < seenOne.size(); ++round) {
      String when = what + " round " + round + (round % 2 == 0 ? " at once" : " one later");
      c.eq(when + ", first thread", expectOne, seenOne.get(round));
      c.eq(when + ", second thread", expectTwo, seenTwo.get(round));
    }
  }

  private static Object call(Call call, CyclicBarrier start, long later) {
    try {
      start.await();
      if (later > 0) Thread.sleep(later);
      return call.answer();
    } catch (Exception e) {
      return e.toString();
    }
  }

  // --- account lookups that run out of time ---

  private static Object lookUp(String name) {
    try {
      User user = new User(name);
      user.finalizeNative();
      return "no time-out";
    } catch (UserQueryTimedOutException e) {
      return e.getMessage();
    }
  }

  // The password database stops answering (the fifo bound over it): each lookup
  // of the two threads times out with its own exception, and the process lives on.
  private void lookups() throws Exception {
    int rounds = Integer.parseInt(args.get("rounds"));
    c.eq("before", "no time-out", lookUp("root"));
    run("mount", "--bind", args.get("fifo"), "/etc/passwd");
    try {
      twoThreads("lookups", () -> lookUp("root"), () -> lookUp("nobody"), CONSTRUCTION_TEXT,
          CONSTRUCTION_TEXT, rounds, 150);
    } finally {
      run("umount", "/etc/passwd");
    }
    User root = new User("root");
    c.eq("root again", true, root.checkExistsNative());
    root.finalizeNative();
  }

  private static void run(String... command) throws Exception {
    Process process = new ProcessBuilder(command).inheritIO().start();
    if (process.waitFor() != 0) throw new IllegalStateException(String.join(" ", command));
  }

  // --- pages validated at once ---

  /** The wizard's response-file object: answers slowly, from any thread. */
  public static final class SlowValues {
    private final Map<String, String> values = new ConcurrentHashMap<>();

    SlowValues put(String key, String value) {
      values.put(key, value);
      return this;
    }

    public String getProperty(String keyword) {
      return answer(keyword);
    }

    public String getProperty(String prefix, String keyword) {
      return answer(prefix + "." + keyword);
    }

    private String answer(String key) {
      try {
        Thread.sleep(2);
      } catch (InterruptedException e) {
        Thread.currentThread().interrupt();
      }
      return values.get(key);
    }
  }

  /** A page validated: its code and the message it left. */
  private static Object validate(int stepId, String prefix) {
    String[] messages = new String[1];
    int code = new SetupWizardPage().validateNative(messages, stepId, prefix);
    return code + " " + Objects.toString(messages[0]);
  }

  // Two contact pages under two sections, one complete, one without its e-mail
  // address, and the contact list page: alone, then from two threads.
  private void pages() throws Exception {
    URE.setInstallDirNative(args.get("installDir"));
    int rounds = Integer.parseInt(args.get("rounds"));
    SlowValues values = new SlowValues().put("CA.CONTACT_NAME", "Ann")
        .put("CA.EMAIL", "ann@example.com").put("CB.CONTACT_NAME", "Bob")
        .put("KIV_CONTACT_LIST", "LOCAL");
    ZYBSetupWizard.initializeValidationNative(values, "INST1", "CA");
    Call complete = () -> validate(3900, "CA");
    Call incomplete = () -> validate(3900, "CB") + " | " + validate(1600, null);
    Object alone = complete.answer();
    Object aloneOther = incomplete.answer();
    c.eq("the complete page alone", "0 null", alone);
    c.isTrue("the page without e-mail alone: " + aloneOther,
        aloneOther.toString().startsWith("1 ") && aloneOther.toString().contains("e-mail address"));
    twoThreads("pages", complete, incomplete, alone, aloneOther, rounds, 3);
  }
}
