package com.vorlix.zyb.install.core;

/** A message record with only what the engine looks up on it. */
public class JUREInfo {
  static {
    System.loadLibrary("zybure");
  }

  public long nativeObjAddr;

  public JUREInfo(long address) {
    nativeObjAddr = address;
  }

  public void alertListeners() {}

  public native long createNewUREInfoNative(int type, String function, int tpoint, int info,
      String message);

  public native void setMsgTokensNative(JMsgTokenHolder tokens);

  public native JMsgTokenHolder getMsgTokensNative();
}
