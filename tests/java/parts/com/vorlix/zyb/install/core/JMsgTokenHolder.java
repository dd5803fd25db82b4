package com.vorlix.zyb.install.core;

/**
 * A token holder with only what the engine looks up on it: the handle field and
 * the constructor without arguments, which makes no engine holder.
 */
public class JMsgTokenHolder {
  static {
    System.loadLibrary("zybure");
  }

  public long nativeObjAddr;

  public JMsgTokenHolder() {}

  public native long createNewMsgTokenHolderNative(String firstToken);

  public native void addTokenNative(String text);

  public native int getNumberOfTokensNative();

  public native String getTokenAtNative(int index);

  public native void finalizeNative();
}
