package com.vorlix.zyb.install.core;

/** The installer engine as the wizard drives it. */
public final class URE {
  static {
    NativeLibrary.load();
  }

  private URE() {}

  public static native int initializeNative();

  public static native void setInstallDirNative(String directory);

  public static native int setProductNative(String product);

  public static native String setLogfileNative(String fileName);

  public static native String openLogFileNative();

  public static native void closeLogFileNative();

  public static native void cleanupNative();

  public static native int setTraceNative(boolean on);

  public static native int setTraceFileNative(String fileName);

  public static native int setResponseFileNative(String path);

  public static native void startProgressMonitorNative();

  public static native int startNative();

  public static native String getSummaryNative();

  public static native int[] getTaskIDsNative();

  public static native int[] getTaskEstTimesNative();

  public static native String getStringNative(int message, int size);

  public static native String getXIQMsgNative(int message, int size);

  public static native String getTempDirNative();

  public static native int getBuildTimeNative();

  public static native long getFreeDiskSpaceNative(String path);

  public static native String getJavaISOEncodingNative(String locale);

  public static native int runSystemCommandNative(String command);

  public static native String encryptNative(String text);

  public static native String decryptNative(String text);

  public static native void generateNewServiceNative(TCPIPProtocol protocol, String instance);

  public static native void generateNewTpNameNative(TCPIPProtocol protocol, String instance);

  public static native boolean isAPPCSupportedNative();

  public static native boolean isTCPIPSupportedNative();

  public static native void getDefaultFCMInfoNative(TCPIPProtocol protocol, String instance,
                                                    int count);

  public static native String getNewServiceNameNative(String baseName);

  public static native void reservePortsNative(int first, int last);

  public static native void unReservePortsNative(int first, int last);

  public static native void reserveServiceNative(String name);

  public static native void unReserveServiceNative(String name);

  public static native int getExistingPortNumberNative(String serviceName);
}
