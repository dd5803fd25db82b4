package com.vorlix.zyb.install.core;

/**
 * The databases of an instance, and the schemas and tablespaces of one of them.
 * An instance or alias the engine does not know raises ZYBInstallNativeException
 * (the tablespace question answers false instead).
 */
public final class Database {
  static {
    NativeLibrary.load();
  }

  private Database() {}

  public static native String[] getDatabaseNamesNative(String instanceName);

  /** Database names compare without regard to case; the instance name exactly. */
  public static native boolean hasDatabaseNative(String databaseName, String instanceName);

  public static native String[] getSchemaNamesNative(String databaseAlias, String instanceName);

  public static native String[] getTablespaceNamesNative(String databaseAlias, String instanceName);

  public static native boolean hasSchemaNative(
      String databaseAlias, String instanceName, String schemaName);

  /**
   * Whether the database of that alias in the engine's current instance holds the
   * tablespace (names compare without regard to case): tablespaces are read through
   * a connection of the current instance. False, and nothing raised, when no instance
   * is current or it holds no database of that alias.
   */
  public static native boolean hasTablespaceNative(String databaseAlias, String tablespaceName);
}
