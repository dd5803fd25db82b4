package com.vorlix.zyb.install.test;

import com.vorlix.zyb.install.core.FilesetUtility;
import com.vorlix.zyb.install.core.Group;
import com.vorlix.zyb.install.core.ILang;
import com.vorlix.zyb.install.core.Instance;
import com.vorlix.zyb.install.core.InstanceList;
import com.vorlix.zyb.install.core.URE;
import com.vorlix.zyb.install.core.User;
import com.vorlix.zyb.install.core.ZYBInstallNativeException;
import com.vorlix.zyb.install.feature.BaseComponent;
import com.vorlix.zyb.install.gui.RspFileKeywordVerifier;
import com.vorlix.zyb.install.gui.wizard.SetupWizardPage;
import com.vorlix.zyb.install.gui.wizard.ZYBSetupWizard;
import java.util.Arrays;
import java.util.List;

/**
 * Drives the data natives (validation, catalogue, accounts, instances) from a JVM, one
 * group per process: java DataDriver GROUP [key=value ...].
 */
public final class DataDriver {
  private final Check c = new Check();
  private final DriverArgs args;

  private DataDriver(DriverArgs given) {
    args = given;
  }

  public static void main(String[] argv) throws Exception {
    DataDriver driver = new DataDriver(new DriverArgs(argv));
    String group = argv[0];
    switch (group) {
      case "validation": driver.validation(); break;
      case "catalogue": driver.catalogue(); break;
      case "nosizes": driver.noSizes(); break;
      case "accounts": driver.accounts(); break;
      case "timeout": driver.timeout(); break;
      case "noinstances": driver.noInstances(); break;
      case "instances": driver.instances(); break;
      case "registryfails": driver.registryFails(); break;
      default: throw new IllegalArgumentException("no group " + group);
    }
    System.exit(driver.c.finish(group));
  }

  private static String repeat(char ch, int n) {
    char[] chars = new char[n];
    Arrays.fill(chars, ch);
    return new String(chars);
  }

  // --- validation ---

  private void keywordChecks() {
    c.eq("plain keyword", true, RspFileKeywordVerifier.isValueOkNative(null, "INSTALL_TYPE", "typical"));
    c.eq("plain keyword, bad value", false,
        RspFileKeywordVerifier.isValueOkNative(null, "INSTALL_TYPE", "FULL"));
    c.eq("blank value", false, RspFileKeywordVerifier.isValueOkNative(null, "INSTALL_TYPE", "  "));
    c.eq("null keyword", false, RspFileKeywordVerifier.isValueOkNative(null, null, "typical"));
    c.eq("null value", false, RspFileKeywordVerifier.isValueOkNative(null, "INSTALL_TYPE", null));
    String[][] sections = {
      {"instance", "INST1", "PORT_NUMBER", "5000"},
      {"contact", "ops", "EMAIL", "a@b"},
      {"database", "SAMPLE", "ALIAS", "MYDB"},
      {"node", "NODE1", "PASSWORD", "secret"},
    };
    for (String[] s : sections) {
      c.eq(s[0] + " before its section", false,
          RspFileKeywordVerifier.isValueOkNative(s[1], s[2], s[3]));
    }
    RspFileKeywordVerifier.addInstancePrefixNative("INST1");
    RspFileKeywordVerifier.addInstancePrefixNative("INST1");
    RspFileKeywordVerifier.addContactPrefixNative("ops");
    RspFileKeywordVerifier.addDatabasePrefixNative("SAMPLE");
    RspFileKeywordVerifier.addNodePrefixNative("NODE1");
    for (String[] s : sections) {
      c.eq(s[0] + " after its section", true,
          RspFileKeywordVerifier.isValueOkNative(s[1], s[2], s[3]));
    }
    c.eq("file-link section before it is set", false,
        RspFileKeywordVerifier.isValueOkNative("TIRV1", "NAME", "tirvinst"));
    RspFileKeywordVerifier.setTirvInstancePrefixNative("TIRV1");
    c.eq("file-link section", true, RspFileKeywordVerifier.isValueOkNative("TIRV1", "NAME", "tirvinst"));
    c.eq("instance keyword, bad value", false,
        RspFileKeywordVerifier.isValueOkNative("INST1", "PORT_NUMBER", "80"));
    c.eq("instance keyword of another section", false,
        RspFileKeywordVerifier.isValueOkNative("INST2", "PORT_NUMBER", "5000"));
    c.quiet("null names are ignored", () -> {
      RspFileKeywordVerifier.addInstancePrefixNative(null);
      RspFileKeywordVerifier.addContactPrefixNative(null);
      RspFileKeywordVerifier.addNodePrefixNative(null);
      RspFileKeywordVerifier.addDatabasePrefixNative(null);
      RspFileKeywordVerifier.setTirvInstancePrefixNative(null);
    });
    // A section name is at most 80 characters; a longer one is refused, never cut.
    String longest = repeat('L', 80);
    String tooLong = repeat('M', 81);
    RspFileKeywordVerifier.addInstancePrefixNative(longest);
    RspFileKeywordVerifier.addInstancePrefixNative(tooLong);
    c.eq("80-character section", true,
        RspFileKeywordVerifier.isValueOkNative(longest, "PORT_NUMBER", "5000"));
    c.eq("81-character section refused", false,
        RspFileKeywordVerifier.isValueOkNative(tooLong, "PORT_NUMBER", "5000"));
    c.eq("nor its first 80 characters", false,
        RspFileKeywordVerifier.isValueOkNative(tooLong.substring(0, 80), "PORT_NUMBER", "5000"));
  }

  private int validate(String[] messages, int id, String prefix) {
    return new SetupWizardPage().validateNative(messages, id, prefix);
  }

  private void validation() {
    URE.setInstallDirNative(args.get("installDir"));
    PageValues first = new PageValues().put("CONTACT1.CONTACT_NAME", "Ann");
    String[] messages = new String[1];
    for (int id : new int[] {3900, 1600, 2400}) {
      c.eq("step " + id + " before initialisation", 0, validate(messages, id, null));
    }
    keywordChecks();

    ZYBSetupWizard.initializeValidationNative(first, "INST1", "CONTACT1");
    for (int id : new int[] {33, 8, 4242, -1}) {
      c.eq("step " + id + " not in the wizard's list", 0, validate(messages, id, null));
    }
    c.eq("no value read for steps not in the list", "", first.takeCalls());

    // The contact page under the contact prefix of the initialisation.
    c.eq("contact without e-mail", 1, validate(messages, 3900, null));
    c.eq("the reads of the contact page", "(CONTACT1|CONTACT_NAME)(CONTACT1|EMAIL)",
        first.takeCalls());
    c.isTrue("the step's message in element 0: " + messages[0],
        messages[0] != null && messages[0].contains("e-mail address"));
    c.eq("null messages array: the code only", 1, validate(null, 3900, null));
    c.eq("empty messages array: the code only", 1, validate(new String[0], 3900, null));
    first.put("CONTACT1.EMAIL", "ann@example.com");
    c.eq("valid contact", 0, validate(new String[1], 3900, null));
    first.takeCalls();

    // A second initialisation: the new object answers, the steps keep their prefixes.
    PageValues second = new PageValues().put("CONTACT1.CONTACT_NAME", "Bob")
        .put("CONTACT1.EMAIL", "bob@example.com").put("KIV_CONTACT_LIST", "LOCAL");
    ZYBSetupWizard.initializeValidationNative(second, "INSTX", "CX");
    c.eq("contact after the second initialisation", 0, validate(new String[1], 3900, null));
    String reads = second.takeCalls();
    c.isTrue("under the first contact prefix: " + reads, reads.startsWith("(CONTACT1|CONTACT_NAME)"));
    c.eq("the earlier object is no longer asked", "", first.takeCalls());
    c.eq("contact list read from the new object", 0, validate(new String[1], 1600, null));
    c.eq("the list page's reads", "(KIV_CONTACT_LIST)(KIV_SMTP_SERVER)", second.takeCalls());

    // A page with a prefix, then one without: the prefix stays.
    String[] other = new String[1];
    c.eq("contact under INST2", 4, validate(other, 3900, "INST2"));
    c.eq("reads under INST2", "(INST2|CONTACT_NAME)", second.takeCalls());
    c.eq("then without prefix", 4, validate(other, 3900, null));
    c.eq("still under INST2", "(INST2|CONTACT_NAME)", second.takeCalls());
    c.isTrue("no name: " + other[0], other[0] != null && other[0].contains("no name"));

    // A value the page needs is missing: the native exception, no message.
    String[] none = new String[1];
    ZYBInstallNativeException e = c.raises("contact without section", 5, () -> validate(none, 3900, ""));
    if (e != null) {
      c.eq("exception's Java method", "SetupWizardPage.validateNative", e.getJavaMethod());
      c.eq("exception's native call", "IValidatorStep:isValid", e.getNativeCall());
    }
    c.eq("no message with the exception", null, none[0]);

    // The list page fails in the wizard without a location.
    PageValues empty = new PageValues();
    ZYBSetupWizard.initializeValidationNative(empty, "INST1", "CONTACT1");
    String[] list = new String[1];
    c.eq("contact list without location", 4, validate(list, 1600, null));
    c.isTrue("its message: " + list[0], list[0] != null && list[0].contains("KIV_CONTACT_LIST"));
    empty.takeCalls();
    ZYBSetupWizard.initializeValidationNative(null, "INST1", "CONTACT1");
    c.quiet("without an object the page cannot be read", () -> validate(new String[1], 1600, null));
    ZYBSetupWizard.initializeValidationNative(empty, null, "CONTACT1");
    c.eq("an initialisation without prefix still replaces the object", 4,
        validate(new String[1], 1600, null));
    c.eq("asked", "(KIV_CONTACT_LIST)", empty.takeCalls());
  }

  // --- catalogue ---

  private void catalogue() {
    URE.setInstallDirNative(args.get("installDir"));
    int installed = Integer.parseInt(args.get("installed"));
    int available = Integer.parseInt(args.get("available"));
    int absent = Integer.parseInt(args.get("absent"));
    int huge = Integer.parseInt(args.get("huge"));
    int count = Integer.parseInt(args.get("count"));
    String installedToken = args.get("installedToken");

    c.eq("installed by id", true, FilesetUtility.isComponentInstalledNative(installed));
    c.eq("installed by token", true, FilesetUtility.isComponentInstalledNative(installedToken));
    c.eq("installed by token in small letters", true,
        FilesetUtility.isComponentInstalledNative(installedToken.toLowerCase()));
    c.eq("not installed by id", false, FilesetUtility.isComponentInstalledNative(available));
    c.eq("unknown token not installed", false, FilesetUtility.isComponentInstalledNative("NO_SUCH"));
    c.eq("null token not installed", false, FilesetUtility.isComponentInstalledNative((String) null));
    c.eq("available by id", true, FilesetUtility.isComponentAvailableNative(available));
    c.eq("available by token", true,
        FilesetUtility.isComponentAvailableNative(args.get("availableToken")));
    c.eq("absent by id", false, FilesetUtility.isComponentAvailableNative(absent));
    c.eq("unknown token unavailable", false, FilesetUtility.isComponentAvailableNative("NO_SUCH"));
    c.eq("null token unavailable", false, FilesetUtility.isComponentAvailableNative((String) null));
    c.eq("level of the installed fileset", args.get("level"),
        FilesetUtility.getComponentLevelStringNative(installed));
    c.raises("level of a fileset not installed", -1,
        () -> FilesetUtility.getComponentLevelStringNative(available));
    c.eq("size on the media", Long.parseLong(args.get("availableSize")),
        FilesetUtility.getSpaceRequiredForComponentNative(available));
    c.eq("size of 2^31 KB or more stays positive", Long.parseLong(args.get("hugeSize")),
        FilesetUtility.getSpaceRequiredForComponentNative(huge));
    for (int id : new int[] {-1, count, Integer.MAX_VALUE, Integer.MIN_VALUE}) {
      c.eq("id " + id + " installed", false, FilesetUtility.isComponentInstalledNative(id));
      c.eq("id " + id + " available", false, FilesetUtility.isComponentAvailableNative(id));
      c.eq("id " + id + " size", 0L, FilesetUtility.getSpaceRequiredForComponentNative(id));
      c.raises("id " + id + " level", -1, () -> FilesetUtility.getComponentLevelStringNative(id));
    }
    c.eq("product installed", false, FilesetUtility.isProductInstalledNative("VANTRIL"));
    c.eq("unknown product", false, FilesetUtility.isProductInstalledNative("NO_SUCH"));
    c.eq("null product", false, FilesetUtility.isProductInstalledNative(null));

    // Selection: a component and back, a language and back.
    String component = args.get("availableToken");
    c.eq("nothing selected at first", 0, BaseComponent.setSelectedNative(false, "NO_SUCH"));
    // The base client first: the user-selectable prerequisites stay selected.
    int before = BaseComponent.setSelectedNative(true, "BASE_CLIENT");
    c.isTrue("the base client's size: " + before, before > 0);
    int with = BaseComponent.setSelectedNative(true, component);
    c.eq("selecting adds its size", before + Long.parseLong(args.get("availableSize")),
        (long) with);
    c.eq("unknown token leaves the selection", with, BaseComponent.setSelectedNative(true, "NO_SUCH"));
    c.eq("deselecting returns to the first size", before, BaseComponent.setSelectedNative(false, component));
    c.eq("null token", -1, BaseComponent.setSelectedNative(true, null));
    c.eq("null language", -1, ILang.setSelectedNative(true, null));
    c.eq("unknown language", before, ILang.setSelectedNative(true, "XX"));

    // The three install sizes of the product, from a clean selection to a clean one.
    c.eq("product set", 0, URE.setProductNative("VANTRIL"));
    BaseComponent.setSelectedNative(true, component);
    FilesetUtility.getProductInstallSizesNative();
    int compact = FilesetUtility.getCompactInstallSize();
    int typical = FilesetUtility.getTypicalPlusInstallSize();
    int full = FilesetUtility.getCustomFullInstallSize();
    c.isTrue("compact " + compact + " <= typical " + typical + " <= full " + full,
        compact > 0 && compact <= typical && typical <= full);
    c.eq("the selection is cleared afterwards", 0, BaseComponent.setSelectedNative(false, "NO_SUCH"));
  }

  // No product in the catalogue: all three sizes 0, the selection cleared.
  private void noSizes() {
    URE.setInstallDirNative(args.get("installDir"));
    BaseComponent.setSelectedNative(true, args.get("availableToken"));
    c.eq("unknown product set", 0, URE.setProductNative("NO_SUCH_PRODUCT"));
    FilesetUtility.getProductInstallSizesNative();
    c.eq("compact", 0, FilesetUtility.getCompactInstallSize());
    c.eq("typical", 0, FilesetUtility.getTypicalPlusInstallSize());
    c.eq("full", 0, FilesetUtility.getCustomFullInstallSize());
    c.eq("the selection is cleared", 0, BaseComponent.setSelectedNative(false, "NO_SUCH"));
  }

  // --- accounts ---

  private void accounts() {
    String longName = args.get("longName");
    String group = args.get("group");
    int gid = Integer.parseInt(args.get("gid"));

    User existing = new User(longName);
    c.isTrue("a handle", existing.getNativeAddress() != 0);
    c.eq("25-character login name", longName, existing.getUserNameNative());
    c.eq("exists", true, existing.checkExistsNative());
    c.eq("existing account is not writable", false, existing.isWritableNative());
    c.eq("its uid", Integer.parseInt(args.get("uid")), existing.getUIDNative());
    c.eq("its gid", gid, existing.getGIDNative());
    c.eq("its group", group, existing.getGroupNameNative());
    c.eq("its home", args.get("home"), existing.getHomeDirectoryNative());
    User byId = new User(Integer.parseInt(args.get("uid")));
    c.eq("looked up by uid", longName, byId.getUserNameNative());
    byId.dispose();
    byId.dispose();

    User fresh = new User("zybjnew");
    c.eq("new account does not exist", false, fresh.checkExistsNative());
    c.eq("new account may be created", true, fresh.isWritableNative());
    c.eq("its default home", "/home/zybjnew", fresh.getHomeDirectoryNative());
    int uid = fresh.getUIDNative();
    c.isTrue("a fresh uid from 100: " + uid, uid >= 100);
    c.eq("kept on later calls", uid, fresh.getUIDNative());
    int next = User.getNextAvailableUIDNative();
    int after = User.getNextAvailableUIDNative();
    c.isTrue("next ids grow: " + uid + " " + next + " " + after, next > uid && after > next);
    c.eq("no directory service", false, User.usingNISNative());

    // Names longer than the records' fields are refused, never cut.
    User tooLong = new User(repeat('z', 31));
    c.eq("31-character login name refused", 0L, tooLong.getNativeAddress());
    c.eq("no record: uid", -1, tooLong.getUIDNative());
    c.eq("no record: name", null, tooLong.getUserNameNative());
    c.eq("no record: exists", false, tooLong.checkExistsNative());
    c.eq("no record: writable", false, tooLong.isWritableNative());
    c.eq("no record: group", null, tooLong.getGroupNameNative());
    c.quiet("no record: finalize", tooLong::dispose);
    User noName = new User((String) null);
    c.eq("null login name", 0L, noName.getNativeAddress());
    User thirty = new User(repeat('y', 30));
    c.isTrue("30 characters are a name", thirty.getNativeAddress() != 0);
    c.eq("and kept whole", repeat('y', 30), thirty.getUserNameNative());

    String[] users = User.getAllUsersNative();
    List<String> all = users == null ? List.of() : Arrays.asList(users);
    c.isTrue("all users list root and the long name: " + all,
        all.contains("root") && all.contains(longName));
    c.isTrue("no empty element: " + all, !all.contains(""));

    List<String> groups = Arrays.asList(Group.getGroupListNative());
    c.isTrue("groups list root and the test group", groups.contains("root") && groups.contains(group));
    c.eq("gid of the group", gid, Group.getExistingGIDNative(group));
    c.eq("gid of no group", 0, Group.getExistingGIDNative("zybnogroup"));
    c.eq("gid of a null name", -2, Group.getExistingGIDNative(null));
    c.eq("gid of a 16-character name", -2, Group.getExistingGIDNative(repeat('g', 16)));
    List<String> members = Arrays.asList(Group.getUsersOfGroupNative(group));
    c.eq("users of the group: primary, then listed", Arrays.asList(longName, args.get("member")),
        members);
    List<String> ofNone = Arrays.asList(Group.getUsersOfGroupNative("zybnogroup"));
    c.isTrue("a missing group lists group 0's users: " + ofNone, ofNone.contains("root"));
    c.eq("users of a null name", null, Group.getUsersOfGroupNative(null));
    c.eq("users of a 16-character name", null, Group.getUsersOfGroupNative(repeat('g', 16)));
    existing.dispose();
    fresh.dispose();
    thirty.dispose();
  }

  // The password database stops answering: lookups run out of time.
  private void timeout() throws Exception {
    boolean expectOwnClass = Boolean.parseBoolean(args.get("ownClass"));
    User before = new User("root");
    c.eq("root before", 0, before.getUIDNative());
    run("mount", "--bind", args.get("fifo"), "/etc/passwd");
    try {
      Throwable thrown = null;
      User[] made = new User[1];
      try {
        made[0] = new User("root");
      } catch (Throwable t) {
        thrown = t;
      }
      checkTimedOut("construction", thrown, expectOwnClass,
          "User query operation timed out during native object construction.");
      thrown = null;
      String[] users = null;
      try {
        users = User.getAllUsersNative();
      } catch (Throwable t) {
        thrown = t;
      }
      checkTimedOut("all users", thrown, expectOwnClass,
          "User query operation timed out trying to retrieve all users.");
      c.eq("no list", null, users);
      c.eq("a lookup that timed out finds nothing", false, before.checkExistsNative());
    } finally {
      run("umount", "/etc/passwd");
    }
    c.eq("root again", true, before.checkExistsNative());
  }

  private void checkTimedOut(String what, Throwable thrown, boolean ownClass, String text) {
    if (thrown == null) {
      c.isTrue(what + ": no exception", false);
      return;
    }
    String expected = ownClass ? "com.vorlix.zyb.install.core.UserQueryTimedOutException"
        : "java.lang.Error";
    c.eq(what + ": class", expected, thrown.getClass().getName());
    c.eq(what + ": text", text, thrown.getMessage());
  }

  private static void run(String... command) throws Exception {
    Process process = new ProcessBuilder(command).inheritIO().start();
    if (process.waitFor() != 0) throw new IllegalStateException(String.join(" ", command));
  }

  // --- instances ---

  private static final String WORD_WIDTH_METHOD = "Instance.getWordWith(String)";
  private static final String WORD_WIDTH_CALL = "OldInstance::getInstance(const char*, Instance)";

  private void wordWidthRaises(String name) {
    ZYBInstallNativeException e =
        c.raises("word width of " + name, 5021, () -> InstanceList.getWordWidthNative(name));
    if (e != null) {
      c.eq("word width: Java method", WORD_WIDTH_METHOD, e.getJavaMethod());
      c.eq("word width: native call", WORD_WIDTH_CALL, e.getNativeCall());
    }
  }

  /** Every getter of a handle that addresses no instance answers its failure value. */
  private void noInstanceBehind(String what, long handle) {
    c.quiet(what + ": no exception", () -> {
      c.eq(what + ": auth type", null, Instance.getAuthTypeNative(handle));
      c.eq(what + ": autostart", false, Instance.getAutostartNative(handle));
      c.eq(what + ": service", null, Instance.getTCPServiceNameNative(handle));
      c.eq(what + ": port", 0, Instance.getTCPPortNumberNative(handle));
      c.eq(what + ": FCM start", -1, Instance.getFCMStartPortNative(handle));
      c.eq(what + ": FCM end", -1, Instance.getFCMEndPortNative(handle));
      c.eq(what + ": active", false, Instance.isActiveNative(handle));
      c.eq(what + ": node type", null, Instance.getNodeTypeNative(handle));
    });
  }

  // Nothing registered; names the engine does not know; the default node type
  // of an install path without configuration templates.
  private void noInstances() {
    c.eq("no names", null, InstanceList.getInstanceNamesNative());
    c.eq("none active", false, InstanceList.anyActiveInstancesNative());
    wordWidthRaises("zybjin1");
    c.quiet("null name", () -> c.eq("word width of null", null, InstanceList.getWordWidthNative(null)));
    c.quiet("finalize twice", () -> {
      InstanceList.finalizeNative();
      InstanceList.finalizeNative();
    });
    c.eq("still no names", null, InstanceList.getInstanceNamesNative());
    c.eq("no registry path", "", InstanceList.getInstancePathFromGlobalRegNative("zybjin1"));
    c.eq("registry path of a name too long for its key", "",
        InstanceList.getInstancePathFromGlobalRegNative(repeat('k', 64)));
    c.eq("registry path of null", null, InstanceList.getInstancePathFromGlobalRegNative(null));
    ZYBInstallNativeException e =
        c.raises("default node type without templates", 5005, Instance::getDefaultNodeTypeNative);
    if (e != null) {
      c.eq("default node type: Java method", "getDefaultNodeTypeNative()", e.getJavaMethod());
      c.eq("default node type: native call", "iGetDefaultNodeTypeStr", e.getNativeCall());
    }

    c.eq("null name: no handle", 0L, Instance.getInstanceAddressNative(null));
    c.eq("nine characters: no handle", 0L, Instance.getInstanceAddressNative("zybjin123"));
    noInstanceBehind("handle 0", 0L);
    Instance unknown = new Instance("zybnone");
    long again = Instance.getInstanceAddressNative("zybnone");
    c.isTrue("an unknown name gets a handle", unknown.getNativeAddress() != 0);
    c.isTrue("and a new one on each call", again != 0 && again != unknown.getNativeAddress());
    c.eq("its node type, as made", "iyo", Instance.getNodeTypeNative(again));
    c.eq("no auth type", "", Instance.getAuthTypeNative(again));
    c.eq("no service", "", Instance.getTCPServiceNameNative(again));
    c.eq("its FCM range starts", 60000, Instance.getFCMStartPortNative(again));
    c.eq("and ends", 60003, Instance.getFCMEndPortNative(again));
    long freed = unknown.getNativeAddress();
    unknown.dispose();
    c.eq("dispose drops the handle", 0L, unknown.getNativeAddress());
    noInstanceBehind("a freed handle", freed);
    c.quiet("freed twice", () -> Instance.deleteInstanceObjectNative(freed));
    c.eq("the other one stays", "iyo", Instance.getNodeTypeNative(again));
    Instance.deleteInstanceObjectNative(again);
    noInstanceBehind("the other one freed", again);
    long fresh = Instance.getInstanceAddressNative("zybnone");
    c.eq("the freed instance's FCM range is free again", 60000, Instance.getFCMStartPortNative(fresh));
    Instance.deleteInstanceObjectNative(fresh);
  }

  // Two instances made by the create command, the first with a service name
  // and autostart on, the second a client with authentication CLIENT.
  private void instances() throws Exception {
    String first = args.get("first");
    String second = args.get("second");
    // The profile registry hands out the newest instance first.
    c.eq("names in the registry's order", Arrays.asList(second, first),
        Arrays.asList(InstanceList.getInstanceNamesNative()));
    c.eq("word width of the first", "32", InstanceList.getWordWidthNative(first));
    c.eq("word width of the second", "32", InstanceList.getWordWidthNative(second));
    wordWidthRaises(first.toUpperCase());
    c.eq("registry path", args.get("firstPath"), InstanceList.getInstancePathFromGlobalRegNative(first));
    c.eq("none active yet", false, InstanceList.anyActiveInstancesNative());

    long one = Instance.getInstanceAddressNative(first);
    long two = Instance.getInstanceAddressNative(second);
    c.isTrue("handles", one != 0 && two != 0 && one != two);
    c.eq("the manager's instance on every call", one, Instance.getInstanceAddressNative(first));
    long upper = Instance.getInstanceAddressNative(first.toUpperCase());
    long upperAgain = Instance.getInstanceAddressNative(first.toUpperCase());
    c.isTrue("another case is another name: " + one + " " + upper + " " + upperAgain,
        upper != one && upperAgain != upper && upper != 0);
    c.eq("node type of the first", "standalone", Instance.getNodeTypeNative(one));
    c.eq("node type of the second", "client", Instance.getNodeTypeNative(two));
    c.eq("default node type from the templates", "standalone", Instance.getDefaultNodeTypeNative());
    c.eq("auth type of the first", "SERVER", Instance.getAuthTypeNative(one));
    c.eq("auth type of the second", "CLIENT", Instance.getAuthTypeNative(two));
    c.eq("autostart of the first", true, Instance.getAutostartNative(one));
    c.eq("autostart of the second", false, Instance.getAutostartNative(two));
    c.eq("service of the first", args.get("service"), Instance.getTCPServiceNameNative(one));
    // The service of an existing instance is its SVCENAME; a name brings no port.
    c.eq("no port of the first", 0, Instance.getTCPPortNumberNative(one));
    c.eq("no service of the second", "", Instance.getTCPServiceNameNative(two));
    c.eq("FCM start of the first", 60000, Instance.getFCMStartPortNative(one));
    c.eq("FCM end of the first", 60003, Instance.getFCMEndPortNative(one));
    c.eq("FCM start kept", 60000, Instance.getFCMStartPortNative(one));
    c.eq("FCM start of the second: the next free range", 60004, Instance.getFCMStartPortNative(two));
    c.eq("FCM end of the second", 60007, Instance.getFCMEndPortNative(two));

    run("runuser", "-u", first, "--", args.get("firstPath") + "/adm/zybstart");
    c.eq("the first runs", true, Instance.isActiveNative(one));
    c.eq("the second does not", false, Instance.isActiveNative(two));
    c.eq("an instance runs", true, InstanceList.anyActiveInstancesNative());

    // Freeing: the manager's instance stays, the one made for a name goes.
    Instance kept = new Instance(first);
    kept.dispose();
    c.eq("the manager's instance after delete", "standalone", Instance.getNodeTypeNative(one));
    c.eq("and its handle again", one, Instance.getInstanceAddressNative(first));
    Instance.deleteInstanceObjectNative(upper);
    noInstanceBehind("the freed instance of another case", upper);
    c.eq("the other of that case stays", "", Instance.getAuthTypeNative(upperAgain));

    InstanceList.finalizeNative();
    c.eq("names read again after finalize", Arrays.asList(second, first),
        Arrays.asList(InstanceList.getInstanceNamesNative()));
  }

  // The global registry fails: the exception, and nothing else made under it.
  private void registryFails() {
    ZYBInstallNativeException e = c.raises("registry path", Integer.parseInt(args.get("code")),
        () -> InstanceList.getInstancePathFromGlobalRegNative(args.get("first")));
    if (e != null) {
      c.eq("registry: Java method", "getGlobalRegValue", e.getJavaMethod());
      c.eq("registry: native call", " GlobalRegObj::Get", e.getNativeCall());
    }
  }
}
